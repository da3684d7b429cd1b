// A terminal without plug-ins.

#include "interfaces/plugins_screen.h"
#include "screen/message_dialog.h"

void PluginsMode() { ShowWarningDialog("Not available"); }

// Without the printed-document archive no copy is kept.

#include "printing/print_job.h"

void PrintJob::ArchiveIfEnabled(int, std::int64_t, int, int, int) const {}
