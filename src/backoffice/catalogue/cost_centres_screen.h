#pragma once

// Which storage location serves each printing zone of each area; it leads to the storage file.
void CostCentresScreen();

// Names the storage locations 1 to 999. OK commits, Cancel drops; OK needs EXPRT5.
void StorageFileScreen();
