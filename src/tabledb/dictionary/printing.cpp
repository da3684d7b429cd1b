#include "tabledb/dictionary/printing.h"

Table<PrintingZoneRow> gtrltzon({.object = "gtrltzon", .name = "files.data.gtrltzon"});
Table<LayoutFieldRow> gtrltcdc({.object = "gtrltcdc", .name = "files.data.gtrltcdc"});
