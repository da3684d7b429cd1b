#include "tabledb/dictionary/params.h"

// Its file keeps the table's own name under the registered name's folder.
Table<ParamRow> gtrltprm({
    .object = "gtrltprm",
    .name = "files.data.gtrltprm",
    .aliases = {"param", "files.data.param"},
});
