#include "printing/production_planning.h"
#include "tabledb/config_keys.h"

int GetProductionBufferTable() { return GetConfigInt("PPBUFT"); }
