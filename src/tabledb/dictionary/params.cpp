#include "tabledb/dictionary/params.h"

// Queries and imports know it as "param", and its file as gtrltprm.000.
Table<ParamRow> gtrltprm({
    .object = "gtrltprm",
    .name = "files.data.gtrltprm",
    .aliases = {"param", "files.data.param"},
});
