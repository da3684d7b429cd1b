// The document templates and the layouts of the detail lines, as a new site has them.

#include "backoffice/printing/document_configuration_screen.h"
#include "printing/document_layout.h"
#include "printing/edit_templates_screen.h"
#include "printing/new_template_dialog.h"
#include "printing/print_templates.h"
#include "screenshot.h"
#include "tabledb/dictionary/printing.h"

namespace {

// Fills the print templates and the detail line layouts, then opens the windows that edit them.
// AddTemplates replaces the whole in-memory list, while AddLayouts writes rows to a table one at a
// time. Each editing window is preceded by the one it needs, and the new template dialog opens
// without either.
void AddTemplates() {
  // The assignment drops the templates held before. A key joins a template kind with a number, so
  // kRequestTemplate can appear twice, with 0 and with 1.
  PrintTemplates = {
      {.key = TemplateKey(kCheckTemplate, 0),
       .header = {"\\s2\\no\\s3", "\\mo", "\\cp", "", "Consulta \\nd  \\dt"},
       .footer = {"", "\\s2Total   \\vt\\s3", "", "Nao serve de fatura"}},
      {.key = TemplateKey(kReceiptTemplate, 0),
       .header = {"\\s2\\no\\s3", "\\mo", "\\cp Tel.\\tf", "N. Contrib. \\nc", "", "\\dc \\nd \\dt"},
       .footer = {"\\s2Total   \\vt\\s3", "", "Emp \\ne", "IVA incluido"},
       .copies = 1},
      {.key = TemplateKey(kRequestTemplate, 0),
       .header = {"\\s2REQUEST \\nd\\s3", "\\s2\\om\\s3", "\\ne  \\dt"},
       .footer = {""}},
      {.key = TemplateKey(kRequestTemplate, 1), .header = {"\\s2BAR \\nd\\s3"}, .footer = {""}},
  };
}

void AddLayouts() {
  // The values are positional, so they must follow the member order of LayoutFieldRow. Flags come
  // last and can be joined, as in kAlignRight | kFieldBold.
  const LayoutFieldRow rows[] = {
      {0, 1, 0, 40, 1, 0x201},
      {0, 1, 1, 1, 4, kAlignRight | kFieldBold},
      {0, 1, 3, 6, 34, kAlignLeft},
      {1, 1, 0, 40, 1, 0x221},
      {1, 1, 1, 1, 4, kAlignRight},
      {1, 1, 2, 6, 22, kAlignLeft},
      {1, 1, 6, 29, 12, kAlignRight},
  };
  for (const LayoutFieldRow& row : rows) (void)gtrltcdc.InsertOrUpdate(row);
}

const Screenshot kEditTemplates("edit-templates", [] {
  AddTemplates();
  EditTemplatesWindow();
});
const Screenshot kNewTemplate("new-template", [] { NewTemplateDialog(); });
const Screenshot kDocumentConfiguration("document-configuration", [] {
  AddLayouts();
  ShowDocumentConfiguration();
});

}  // namespace
