#include "tabledb/dictionary/site.h"

Table<AreaRow> gtrltloc({.object = "gtrltloc",
                         .name = "files.data.gtrltloc",
                         .aliases = {"local"}});
Table<AreaSettingRow> localsetting({
    .object = "localsetting",
    .name = "files.data.localsetting",
    .aliases = {"localsetting"},
    .foreign_keys = {{"local_code", "gtrltloc"}},
});
// Its file has always been named after the map.
Table<MapAreaRow> gtrltmap({.object = "gtrltmap", .name = "files.data.tablemap"});
Table<MapPointRow> gtrltpoints({
    .object = "gtrltpoints",
    .name = "files.data.gtrltpoints",
    .foreign_keys = {{"maparea", "gtrltmap"}},
});
Table<HappyHourRow> gtrlhapy({.object = "gtrlhapy", .name = "files.data.gtrlhapy"});
Table<ReservationRow> gtrlrsv({
    .object = "gtrlrsv",
    .name = "files.data.gtrlrsv",
    .aliases = {"reservation"},
});
Table<TableNameRow> gtrltali({.object = "gtrltali",
                              .name = "files.data.gtrltali",
                              .aliases = {"tablename"}});
Table<CardSeriesRow> cardseries({.object = "cardseries", .name = "files.data.cardseries"});
Table<TerminalRow> gtrltpos({.object = "gtrltpos", .name = "files.data.gtrltpos"});
Table<TerminalKeyRow> gtrlttec({
    .object = "gtrlttec",
    .name = "files.data.gtrlttec",
    .foreign_keys = {{"mtec_post", "gtrltpos"}},
});
