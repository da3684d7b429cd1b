#include "tabledb/dictionary/devices.h"

Table<BeverageCreditRow> gtrlbev({.object = "gtrlbev", .name = "files.data.gtrlbev"});
