#include "tabledb/dictionary/network.h"

Table<DocCounterRow> doccounter({.object = "doccounter", .name = "files.data.doccounter"});
Table<UidCountRow> uidcount({.object = "uidcount", .name = "files.data.uidcount"});
Table<AttendanceRow> gtrltclk({.object = "gtrltclk", .name = "files.data.gtrltclk"});
Table<RequestCodeSlotRow> comempcode({.object = "comempcode", .name = "files.data.comempcode"});
Table<RemoteNetworkRow> gtrltwan({.object = "gtrltwan", .name = "files.data.gtrltwan"});
// The day's messages go to its archive with the day close.
Table<StaffMessageRow> message({
    .object = "message",
    .name = "files.data.message",
    .archive_letter = 'l',
});
