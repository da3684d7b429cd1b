// Without production planning there is nothing to configure; without the current date record
// there is no record to refresh. Template lines know no table-record or session values (empty), no
// sub-document numbers (\OR prints as it stands), and no FIELD or UID tags (they print their
// DEFAULT).

#include "printing/current_date_time.h"
#include "printing/production_selection_menu.h"
#include "printing/template_line.h"
#include "screen/message_dialog.h"

void ShowProductionSelectionMenu() { ShowWarningDialog("Not available"); }
void RefreshCurrentDateTime() {}
std::optional<std::string> ExpandTableRecordCode(std::string_view, const DocumentPrintRecord&) {
  return std::nullopt;
}
bool PrintSubDocumentNumbers(PrintJob&, std::string&, const DocumentPrintRecord&) { return false; }
std::optional<std::string> GetRecordFieldValue(std::string_view, const DocumentPrintRecord&) {
  return std::nullopt;
}
std::optional<std::string> ExpandUidTag(std::string_view, std::string_view,
                                        const DocumentPrintRecord&) {
  return std::nullopt;
}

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
