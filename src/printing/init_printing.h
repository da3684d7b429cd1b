#pragma once

// The start-up step "init printers": the document templates, the printer logos, the current
// date record, the jobs that waited for their transaction, and the spool counter, in this order.
void InitPrinting();
