// The names of template types and of sales document kinds.

#include <array>

#include "core/translation.h"
#include "printing/print_templates.h"

namespace {

struct TypeName {
  std::string_view name;
  int indexes;
};

// The position is the template type, so a new type's row must stand at its own number. Rows
// missing at the end would still compile, leaving an empty name and 0 indexes.
constexpr std::array<TypeName, kLastTemplateType + 1> kTypeNames = {{
    {"Check", 9},
    {"Receipt\adoc", 9},
    {"Invoice", 9},
    {"Client Validation", 1},
    {"Request", 9},
    {"Confirmation\adoc", 1},
    {"Daily Report", 1},
    {"Points", 1},
    {"External Sale", 1},
    {"Ticket\aMeal reservation", 1},
    {"Report\aheader", 1},
    {"Refund", 9},
    {"Transfer", 1},
    {"Simple Invoice", 9},
    {"Document Cancellation", 9},
}};

// Guards both lookups below: outside the table a type has an empty name and 0 indexes.
bool IsTemplateType(int type) { return type >= 0 && type <= kLastTemplateType; }

}  // namespace

std::string TemplateTypeName(int type) {
  return IsTemplateType(type) ? TranslateText(kTypeNames[type].name) : std::string();
}

int TemplateTypeIndexes(int type) { return IsTemplateType(type) ? kTypeNames[type].indexes : 0; }

// Several kinds share a name, so the text does not identify the kind. Numbers without a case, such
// as 4, 7 and 8, give an empty text.
std::string GetDocumentKindName(int kind) {
  switch (kind) {
    case 1:
    case 6: return TranslateText("Cash Sale\adocconfig");
    case 2:
    case 5: return TranslateText("Invoice\adocconfig");
    case 3: return TranslateText("Sale Ticket\adocconfig");
    case 9: return TranslateText("Refund\adocconfig");
    case 10: return TranslateText("Manual Invoice\adocconfig");
    case 11:
    case 14:
      // Joined from two separately translated words, untranslated "Invoice-Receipt" in effect.
      return TranslateText("Invoice\adocconfig") +
             Format("-%s", TranslateText("Receipt\adocconfig"));
    case 12:
    case 13:
    case 15:
    case 16: return TranslateText("Simple Invoice\adocconfig");
    case 17:
    case 18: return TranslateText("Credit Note\adocconfig");
    default: return {};
  }
}
