#include "tabledb/dictionary/orders.h"

Table<DeliveryOrderRow> gtrldlvr({
    .object = "gtrldlvr",
    .name = "files.data.gtrldlvr",
    .aliases = {"temporder", "files.data.temporder"},
    .foreign_keys = {{"ccli", "gtrlmcli"}, {"mpag", "paymentmethod"}},
});
Table<RemoteClientRow> gtrltrct({
    .object = "gtrltrct",
    .name = "files.data.gtrltrct",
    .aliases = {"remoteclient", "files.data.remoteclient"},
    .foreign_keys = {{"local_cod", "gtrlmcli"}},
});
Table<StreetRow> gtrlruas({
    .object = "gtrlruas",
    .name = "files.data.gtrlruas",
});
// A day table: the day close archives it under its letter.
Table<DeliveryRecordRow> fdocorder({
    .object = "fdocorder",
    .name = "files.data.fdocorder",
    .archive_letter = 'o',
});
