#include "tabledb/dictionary/printing.h"

Table<PrintingZoneRow> gtrltzon({.object = "gtrltzon", .name = "files.data.gtrltzon"});
Table<LayoutFieldRow> gtrltcdc({.object = "gtrltcdc", .name = "files.data.gtrltcdc"});
Table<ListingDefinitionRow> gtrllsdc({.object = "gtrllsdc", .name = "files.data.gtrllsdc"});
Table<ListingColumnRow> gtrllscp({
    .object = "gtrllscp",
    .name = "files.data.gtrllscp",
    .foreign_keys = {{"lscp_doc", "gtrllsdc"}},
});
