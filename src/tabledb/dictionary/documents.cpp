#include "tabledb/dictionary/documents.h"

// The day close archives a table under its letter, so a letter is never given twice.

Table<DocumentHeaderRow> fdocheader({
    .object = "fdocheader",
    .name = "files.data.fdocheader",
    .archive_letter = 'c',
    .foreign_keys = {{"atr1", "gtrltprm", "ATR1"},
                     {"atr2", "gtrltprm", "ATR2"},
                     {"atr3", "gtrltprm", "ATR3"}},
});
Table<DetailRow> fdocdetail({
    .object = "fdocdetail",
    .name = "files.data.fdocdetail",
    .archive_letter = 'd',
});
Table<FooterRow> fdocfooter({
    .object = "fdocfooter",
    .name = "files.data.fdocfooter",
    .archive_letter = 'r',
});
Table<FiscalDocRef> fdochash({
    .object = "fdochash",
    .name = "files.data.fdochash",
    .archive_letter = 'h',
});
Table<SubdetailRow> subdetail({
    .object = "subdetail",
    .name = "files.data.subdetail",
    .archive_letter = 'b',
});
Table<SubdocRelationRow> subdocdetail({
    .object = "subdocdetail",
    .name = "files.data.subdocdetail",
    .archive_letter = 'g',
});
Table<AuxDocHeaderRow> auxdocheader({
    .object = "auxdocheader",
    .name = "files.data.auxdocheader",
    .archive_letter = 'j',
});
Table<AuxDocLineRow> auxdocmov({
    .object = "auxdocmov",
    .name = "files.data.auxdocmov",
    .archive_letter = 'p',
});
Table<DocumentStatusRow> fdocstatus({
    .object = "fdocstatus",
    .name = "files.data.fdocstatus",
    .archive_letter = 'k',
});
Table<RefundedQuantityRow> refundedquantity({
    .object = "refundedquantity",
    .name = "files.data.refundedquantity",
});
Table<DaySerialRow> gtrldlyc({.object = "gtrldlyc", .name = "files.data.gtrldlyc"});
