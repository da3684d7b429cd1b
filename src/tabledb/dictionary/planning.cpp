#include "tabledb/dictionary/planning.h"

Table<PlannedProductRow> prodproduct({.object = "prodproduct", .name = "files.data.prodproduct"});
Table<ProductChainRow> prodchain({.object = "prodchain", .name = "files.data.prodchain"});
Table<ResourceUsageRow> prodresusage({.object = "prodresusage", .name = "files.data.prodresusage"});
Table<ProductionResourceRow> prodresource({.object = "prodresource",
                                           .name = "files.data.prodresource"});
Table<ProductionGroupRow> prodgroup({.object = "prodgroup", .name = "files.data.prodgroup"});
// The day close archives the day's events with the documents.
Table<ProductionEventRow> prodevents({
    .object = "prodevents",
    .name = "files.data.prodevents",
    .archive_letter = 'v',
});
