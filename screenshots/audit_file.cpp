// The audit-file export.

#include "interfaces/saft.h"
#include "screenshot.h"

namespace {

const Screenshot kSaftExport("saft-export", [] { RunSaftExport(); });

}  // namespace
