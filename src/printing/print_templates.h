#pragma once

// The document templates: the header and footer lines that documents print, kept per template type
// and index in the site's template file, loaded at start and spread to the other terminals when
// edited.

#include <optional>
#include <string>
#include <vector>

#include "core/sml.h"

class PrintJob;
struct DocumentPrintRecord;
struct NetMessage;

inline constexpr std::string_view kPrintTemplateFile = "config\\gtrlsc00.799";
// Where a template file that could not be read is kept before it is rewritten.
inline constexpr std::string_view kUnreadPrintTemplateFile = "config\\gtrlsc00.bad";

enum TemplateType : int {
  kCheckTemplate = 0,
  kReceiptTemplate = 1,
  kInvoiceTemplate = 2,
  kClientValidationTemplate = 3,
  kRequestTemplate = 4,
  kConfirmationTemplate = 5,
  kDailyReportTemplate = 6,
  kPointsTemplate = 7,
  kExternalSaleTemplate = 8,
  kMealTicketTemplate = 9,
  kReportHeaderTemplate = 10,
  kRefundTemplate = 11,
  kTransferTemplate = 12,
  kSimpleInvoiceTemplate = 13,
  kCancellationTemplate = 14,
};
inline constexpr int kLastTemplateType = kCancellationTemplate;

enum class TemplateSection { kHeader = 0, kFooter = 1 };

// A template's key is its type × kTemplateIndexes + its index within the type.
inline constexpr int kTemplateIndexes = 256;
constexpr int TemplateKey(int type, int index) { return type * kTemplateIndexes + index; }
// The key of index 0 of the key's type, whose template stands in for the type's others.
constexpr int FirstTemplateOfType(int key) { return key - key % kTemplateIndexes; }

struct PrintTemplate {
  int key = 0;  // TemplateKey (type, index).
  std::vector<std::string> header;
  std::vector<std::string> footer;
  int copies = 1;

  int type() const { return key / kTemplateIndexes; }
  int index() const { return key % kTemplateIndexes; }
  bool operator==(const PrintTemplate&) const = default;
};
using PrintTemplateList = std::vector<PrintTemplate>;

// The site's templates, in key order; replaced only between prints.
extern PrintTemplateList PrintTemplates;

// Reads the template file. A file in the older text form is read and rewritten as a tree document,
// after a copy of it is kept; without a file, documents print no template lines.
void LoadPrintTemplateFile();
// Replaces the templates by those of the tree, after adding the built-in ones that are missing;
// saves the file when that changed the tree.
void BuildPrintTemplates(SMLnode& tree);
// Replaces the templates by those of the older text form of the file; nothing when it is missing.
void ReadOldTemplateFile();
// Sorts the templates and adds one `doc` a template to the root.
void PrintTemplatesToSml(SMLnode& root);
[[nodiscard]] bool SavePrintTemplateFile(const SMLnode& root);
bool SavePrintTemplates();
// Saves, then sends the templates to every other terminal.
void BroadcastPrintTemplates();
// A message of new templates from another terminal. One that does not read keeps the current ones.
void HandleNewDocTemplates(const NetMessage& message);

const PrintTemplate* FindPrintTemplate(int key, const PrintTemplateList& list = PrintTemplates);
// The template that prints for the key: its own, else the one of index 0 of its type; null for
// none.
const PrintTemplate* TemplateOrIndexZero(int key);
// The copies of the key's template, else of its type's index 0; at least 1.
int GetTemplateCopies(int key);
// Prints each line of the section of the key's template, else of its type's index 0.
void PrintTemplateSection(PrintJob& job, int key, TemplateSection section,
                          const DocumentPrintRecord& record);

// The translated name of a template type, empty above the last; and how many indexes it offers.
std::string TemplateTypeName(int type);
int TemplateTypeIndexes(int type);
// The printed name of a sales document kind, empty for an unknown one.
std::string GetDocumentKindName(int kind);
