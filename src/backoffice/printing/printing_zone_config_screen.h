#pragma once

// "Printing zone": the printers and settings of each printing zone, per area and origin.
void ShowPrintingZoneConfig();
