#pragma once

// Which storage location serves each printing zone of each area; it leads to the storage file.
void CostCentresScreen();
