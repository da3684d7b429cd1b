#include "tabledb/dictionary/people.h"

Table<EmployeeRow> gtrlmemp({
    .object = "gtrlmemp",
    .name = "files.data.gtrlmemp",
    .aliases = {"employee"},
    .foreign_keys = {{"comission_code", "gtrltprm", "GCOE"},
                     {"category", "gtrltprm", "NACS"},
                     {"offer_price_code", "gtrltprm", "TPRC"},
                     {"consumption_price", "gtrltprm", "TPRC"}},
    // The PIN, and the number of the card that logs the employee in.
    .secret_fields = {"passwfo", "card_number"},
});
Table<AccessRightRow> gtrlaccs({
    .object = "gtrlaccs",
    .name = "files.data.gtrlaccs",
    .foreign_keys = {{"group_code", "gtrltprm", "NACS"}},
});
Table<ClientRow> gtrlmcli({
    .object = "gtrlmcli",
    .name = "files.data.gtrlmcli",
    .aliases = {"client", "files.data.client"},
    .foreign_keys = {{"associate", "gtrlmcli"},
                     {"monolevel_client", "gtrlmcli"},
                     {"discount_group", "gtrltprm", "GDSC"},
                     {"quality", "gtrltprm", "QCLI"},
                     {"zone", "gtrltprm", "ZONA", "%3d"}},
});
Table<FiscalDataRow> fiscaldata({.object = "fiscaldata", .name = "files.data.fiscaldata"});
