// Without production planning there is nothing to configure; without the current date record
// there is no record to refresh; without the template line language a template line prints nothing.

#include "printing/current_date_time.h"
#include "printing/production_selection_menu.h"
#include "printing/template_line.h"
#include "screen/message_dialog.h"

void ShowProductionSelectionMenu() { ShowWarningDialog("Not available"); }
void RefreshCurrentDateTime() {}
void PrintTemplateLine(PrintJob&, std::string_view, const DocumentPrintRecord&) {}

// Without production printing, planning or a request history, nothing is printed,
// planned or recorded.

#include "printing/production_planning.h"
#include "printing/production_tickets.h"
#include "printing/request_history.h"

void SendRequestToProduction(Mesa&, ListaDetalhe&, int, int, int, double, bool, const FechoMesa*,
                             std::string_view) {}
void ProductionHandleClientRequest(ListaDetalhe&, int, int) {}
int GetProductionBufferTable() { return 0; }
void RecordRequestHistory(const Mesa&, int, int, int, const ListaDetalhe&, const Mesa*,
                          std::string_view) {}

// Without the document configuration screen the layouts stay as the site's files have them.

#include "printing/document_configuration_screen.h"

void ShowDocumentConfiguration() { ShowWarningDialog("Not available"); }
