// Printing at start-up.

#include "app/startup_steps.h"
#include "printing/init_printing.h"

void InitPrinters() { InitPrinting(); }
