/*
 * Runs the printing start-up steps in a fixed order, settling waiting spool files before the next
 * number is sought.
 */
#include "printing/init_printing.h"

#include "printing/current_date_time.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/printer_bitmap.h"
#include "printing/spool_file.h"

void InitPrinting() {
  LoadPrintTemplateFile();
  LoadPrinterLogos();
  RefreshCurrentDateTime();
  SettlePrintedSpoolFiles();
  FindNextSpoolNumber();
}
