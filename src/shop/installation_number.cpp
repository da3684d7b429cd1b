#include "shop/installation_number.h"

#include "tabledb/config_keys.h"

int GetInstallationNumber() { return GetConfigInt("INSTNR"); }
