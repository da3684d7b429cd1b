/*
 * Turns trees of `doc` nodes into the sorted list PrintTemplates and back, and prints document
 * lines from that list. A tree from the site's file or from another terminal goes through
 * BuildPrintTemplates, which first completes it with built-in and derived docs, then refills the
 * list and saves it if the tree changed. When the file does not load as a tree, the older text
 * form is read straight into the list. Printing finds a key by binary search, so the list must be
 * sorted before a lookup, and falls back to index 0 of the key's type.
 */
#include "printing/print_templates.h"

#include <algorithm>

#include "core/bytes.h"
#include "core/country.h"
#include "core/file.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/dispatch.h"
#include "network/terminal_network.h"
#include "printing/template_line.h"

PrintTemplateList PrintTemplates;

namespace {

using Lines = std::vector<std::string>;

// ConfirmationHeader copies the first eleven lines by count, so a line added or removed above the
// title changes that header too.
const Lines kRefundHeader = {
    "\\s0\\no",
    "\\s1\\ds",
    "\\mo",
    "\\cp Tel.\\tf",
    "N. Contrib. \\nc",
    "Registo na Cons. \\cv n.\\nr",
    "Capital Social \\cs",
    "",
    "Nome \\ol",
    "N.C. \\cl",
    "",
    "Talao de Devolucao \\nd  \\dt",
};
const Lines kRefundFooter = {
    "\\s2Total   \\vt\\s3",
    "",
    "                Emp \\ne",
    "              IVA incluido",
    "",
    "consultas:",
    "\\or",
    "",
    "      \\dh-Processado por programa",
    "         certificado n.\\sc",
    "",
    "        Obrigado pela preferencia",
};

// The eleven lines taken from the refund header end just before its "Talao de Devolucao" line; the
// confirmation's own title follows them.
Lines ConfirmationHeader() {
  Lines lines = {"\\b0"};
  lines.insert(lines.end(), kRefundHeader.begin(), kRefundHeader.begin() + 11);
  lines.insert(lines.end(), {"Comp. Recebimento n. \\nd \\dt", "", "Valor: \\vt", "",
                             " Ass._________________________________", ""});
  return lines;
}
const Lines kConfirmationFooter = {"", "       processado por computador", ""};

int DocType(const SMLnode& doc) { return doc.GetInt("doc_type", 0); }
int DocIndex(const SMLnode& doc) { return doc.GetInt("doc_index", 0); }
// Type and index are wrapped to below 256 before they are joined, so an index of 256 in the file
// counts as 0. Type 4 with index 1 gives 4 * 256 + 1 = 1025.
int DocKey(const SMLnode& doc) {
  return TemplateKey(DocType(doc) % kTemplateIndexes, DocIndex(doc) % kTemplateIndexes);
}

SMLnode DocNode(int type, int index, const Lines& header, const Lines& footer, int copies) {
  SMLnode doc("doc");
  doc.AddInt("doc_type", type);
  doc.AddInt("doc_index", index);
  SMLnode& head = doc.AddElement("header");
  for (const std::string& line : header) head.AddText("l", line);
  SMLnode& foot = doc.AddElement("footer");
  for (const std::string& line : footer) foot.AddText("l", line);
  doc.AddInt("ncopies", copies);
  return doc;
}

Lines SectionLines(const SMLnode& doc, std::string_view section) {
  Lines lines;
  if (const SMLnode* node = doc.FindChild(section)) {
    for (const SMLnode& line : *node) lines.push_back(line.Text());
  }
  return lines;
}

// The pointers refer to nodes owned by the tree, and the list is a snapshot: a doc added
// afterwards is not in it.
std::vector<const SMLnode*> Docs(const SMLnode& tree) {
  std::vector<const SMLnode*> docs;
  for (const SMLnode& child : tree) {
    if (child.IsNamed("doc")) docs.push_back(&child);
  }
  return docs;
}

bool HasKey(const SMLnode& tree, int key) {
  return std::ranges::any_of(Docs(tree), [&](const SMLnode* doc) { return DocKey(*doc) == key; });
}

bool AnyLineHas(const SMLnode* section, std::string_view text) {
  if (!section) return false;
  for (const SMLnode& line : *section) {
    if (line.Text().find(text) != std::string::npos) return true;
  }
  return false;
}

// Copies a doc under another type, leaving out the lines that hold any of the texts.
SMLnode RetypedCopy(const SMLnode& doc, int type, std::initializer_list<std::string_view> drop) {
  const auto kept = [&](const std::string& line) {
    return std::ranges::none_of(
        drop, [&](std::string_view text) { return line.find(text) != std::string::npos; });
  };
  Lines header, footer;
  std::ranges::copy_if(SectionLines(doc, "header"), std::back_inserter(header), kept);
  std::ranges::copy_if(SectionLines(doc, "footer"), std::back_inserter(footer), kept);
  // The index is kept, so a copy takes the same place under its new type: a receipt of key 1 * 256
  // + 3 = 259 becomes a simple invoice of key 13 * 256 + 3 = 3331.
  return DocNode(type, DocIndex(doc), header, footer, doc.GetInt("ncopies", 1));
}

// A document number line becomes the document kind's name followed by the number and what follows.
void NameDocumentKindOnNumberLines(SMLnode& doc) {
  for (std::string_view section : {"header", "footer"}) {
    SMLnode* node = doc.FindChild(section);
    if (!node) continue;
    for (SMLnode& line : *node) {
      const std::string text = line.Text();
      const std::size_t at = text.find("\\nd");
      // The text before the number is dropped: "Talao de Devolucao \nd  \dt" becomes "\dc \nd
      // \dt". A line already in that form comes out unchanged, so a second pass does no harm.
      if (at != std::string::npos) line.SetText("\\dc " + text.substr(at));
    }
  }
}

// Derives simple invoices from receipts and cancellations from refunds. A single simple invoice in
// the tree, or the lack of receipts, stops the whole step, so it does not repeat once its result
// has been saved.
bool AddSimpleInvoicesAndCancellations(SMLnode& tree) {
  const std::vector<const SMLnode*> docs = Docs(tree);
  const bool has_simple = std::ranges::any_of(
      docs, [](const SMLnode* doc) { return DocType(*doc) == kSimpleInvoiceTemplate; });
  const bool has_receipt = std::ranges::any_of(
      docs, [](const SMLnode* doc) { return DocType(*doc) == kReceiptTemplate; });
  if (has_simple || !has_receipt) return false;

  // The copies are collected first because `docs` points into the tree that they are then added
  // to. They are also taken before the renaming below, so a cancellation keeps the wording of its
  // refund's number line.
  std::vector<SMLnode> copies;
  for (const SMLnode* doc : docs) {
    if (DocType(*doc) == kReceiptTemplate) {
      copies.push_back(RetypedCopy(*doc, kSimpleInvoiceTemplate, {"\\ol", "\\mc"}));
    } else if (DocType(*doc) == kRefundTemplate) {
      copies.push_back(RetypedCopy(*doc, kCancellationTemplate, {}));
    }
  }
  for (SMLnode& copy : copies) {
    // The key is tested again for each copy, so a cancellation the site already has is kept, and
    // two docs of one key yield one copy.
    if (!HasKey(tree, DocKey(copy))) tree.AddChild(std::move(copy));
  }
  for (SMLnode& child : tree) {
    const int type = child.IsNamed("doc") ? DocType(child) : -1;
    if (type == kInvoiceTemplate || type == kRefundTemplate || type == kSimpleInvoiceTemplate) {
      NameDocumentKindOnNumberLines(child);
    }
  }
  return true;
}

// Portuguese receipts are printed as their own documents now; a confirmation template that prints
// one gives way to the built-in confirmation.
bool DropReceiptConfirmations(SMLnode& tree) {
  std::vector<const SMLnode*> receipts;
  for (const SMLnode* doc : Docs(tree)) {
    if (DocType(*doc) == kConfirmationTemplate && AnyLineHas(doc->FindChild("header"), "Recibo")) {
      receipts.push_back(doc);
    }
  }
  if (receipts.empty()) return false;
  for (const SMLnode* doc : receipts) tree.RemoveChild(doc);
  // The built-in goes in just when index 0 is free. It covers removed docs of other indexes as
  // well, since lookups fall back to index 0. Its "Comp. Recebimento" line does not contain
  // "Recibo", so a later build leaves it alone.
  if (!HasKey(tree, TemplateKey(kConfirmationTemplate, 0))) {
    tree.AddChild(DocNode(kConfirmationTemplate, 0, ConfirmationHeader(), kConfirmationFooter, 1));
  }
  return true;
}

// The sort is stable: of two templates with one key the earlier stays first, and that is the one
// FindPrintTemplate returns.
void SortByKey(PrintTemplateList& list) { std::ranges::stable_sort(list, {}, &PrintTemplate::key); }

}  // namespace

void BuildPrintTemplates(SMLnode& tree) {
  PrintTemplates.clear();
  bool changed = false;
  // The refund comes before the derived docs, so that a missing one is already there to be copied
  // as a cancellation.
  if (!HasKey(tree, TemplateKey(kRefundTemplate, 0))) {
    tree.AddChild(DocNode(kRefundTemplate, 0, kRefundHeader, kRefundFooter, 1));
    changed = true;
  }
  changed |= AddSimpleInvoicesAndCancellations(tree);
  if (HasCountryFeature(CountryFeature::kPortugueseRules))
    changed |= DropReceiptConfirmations(tree);

  // The docs are listed anew, as the steps above may have added or removed some.
  for (const SMLnode* doc : Docs(tree)) {
    PrintTemplates.push_back({DocKey(*doc), SectionLines(*doc, "header"),
                              SectionLines(*doc, "footer"), doc->GetInt("ncopies", 1)});
  }
  SortByKey(PrintTemplates);
  // Saving writes the list and not the tree, so it has to wait until the list is filled.
  if (changed) SavePrintTemplates();
}

// The older file names no keys: the place of a header and footer pair in the file decides its key
// through kOldKeys, whose order is therefore part of the format. The eighth pair is 0x401, type 4
// with index 1.
void ReadOldTemplateFile() {
  static constexpr int kOldKeys[] = {
      0x000, 0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x401, 0x402, 0x403, 0x404, 0x405,
      0x406, 0x407, 0x408, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x001,
      0x002, 0x003, 0x004, 0x005, 0x006, 0x007, 0x008, 0x700, 0x800, 0x900,
  };
  File file(kPrintTemplateFile, FileMode::kRead);
  // Without the file the current templates stay, since the list is cleared after this test.
  if (!file.is_open()) return;
  PrintTemplates.clear();

  enum class Section { kNone, kClosed, kCut };
  // kNone at the end of the file or at its end mark where a section would begin; kCut when the
  // file ends inside the section.
  const auto read_section = [&](Lines& lines) {
    std::string line = file.NextConfigLine();
    if (line == kEndOfFileLine) return Section::kNone;
    for (; line != kEndOfFileLine; line = file.NextConfigLine()) {
      if (EqualsIgnoringCase(line, "[FIM]")) return Section::kClosed;
      // The first character of a stored line is not part of its text.
      lines.push_back(line.substr(1));
    }
    return Section::kCut;
  };
  for (int key : kOldKeys) {
    PrintTemplate read{.key = key};
    const Section header = read_section(read.header);
    if (header == Section::kNone) break;
    // A header cut off by the end of the file is kept with the lines read so far and an empty
    // footer; a whole header with nothing after it is dropped below.
    const Section footer = header == Section::kCut ? Section::kCut : read_section(read.footer);
    if (footer == Section::kNone) break;
    // An empty pair still uses up its key but leaves no template, so that key prints the one of
    // index 0.
    if (!read.header.empty() || !read.footer.empty()) PrintTemplates.push_back(std::move(read));
    if (footer == Section::kCut) break;
  }
  SortByKey(PrintTemplates);
}

void PrintTemplatesToSml(SMLnode& root) {
  SortByKey(PrintTemplates);
  for (const PrintTemplate& entry : PrintTemplates) {
    root.AddChild(DocNode(entry.type(), entry.index(), entry.header, entry.footer, entry.copies));
  }
}

bool SavePrintTemplateFile(const SMLnode& root) {
  return root.SaveFile(kPrintTemplateFile, SmlForm::kXml, SmlSave::kCommit);
}

bool SavePrintTemplates() {
  SMLnode root("templates");
  PrintTemplatesToSml(root);
  if (SavePrintTemplateFile(root)) return true;
  LogLine(LogClass::kFile, 1, "The document templates could not be saved");
  return false;
}

// The copy must be made before SavePrintTemplates overwrites the file. If it fails, the file is
// left alone and the templates read from it serve from memory.
void LoadPrintTemplateFile() {
  SMLnode tree;
  if (tree.LoadFile(kPrintTemplateFile, SmlErrors::kReport)) {
    BuildPrintTemplates(tree);
    return;
  }
  ReadOldTemplateFile();
  // A file that did not read may be the site's templates with one slip in them: keep it.
  if (NetFileExists(kPrintTemplateFile) &&
      !CopyFile(kPrintTemplateFile, kUnreadPrintTemplateFile)) {
    LogLine(LogClass::kFile, 1, "The unread template file could not be kept; it is left as it is");
    return;
  }
  SavePrintTemplates();
}

void BroadcastPrintTemplates() {
  SMLnode root("templates");
  PrintTemplatesToSml(root);
  // A failed save is logged and the templates are sent all the same.
  if (!SavePrintTemplateFile(root))
    LogLine(LogClass::kFile, 1, "The document templates could not be saved");
  const std::string tree = root.Serialize(SmlForm::kBinary);
  // The first byte is the message type and the tree follows it; HandleNewDocTemplates skips that
  // byte before parsing.
  std::string body(1, static_cast<char>(NetMessageType::kNewDocTemplates));
  body += tree;
  NetSendMessage(-1, AsBytes(body));
}

void HandleNewDocTemplates(const NetMessage& message) {
  SMLnode tree;
  if (message.body.size() < 2 || !tree.Parse(message.body.subspan(1), SmlErrors::kReport)) {
    LogLine(LogClass::kNet, 1,
            "A message of document templates could not be read; the templates stay as they are");
    return;
  }
  // The same path as at loading: missing docs are added here too, and this terminal's file is
  // written just when that happens.
  BuildPrintTemplates(tree);
}

// The list must be in key order. The pointer is into the list, so it ends when the list is
// refilled.
const PrintTemplate* FindPrintTemplate(int key, const PrintTemplateList& list) {
  const auto found = std::ranges::lower_bound(list, key, {}, &PrintTemplate::key);
  return found != list.end() && found->key == key ? &*found : nullptr;
}

const PrintTemplate* TemplateOrIndexZero(int key) {
  const PrintTemplate* found = FindPrintTemplate(key);
  // A missing key 1027 (type 4, index 3) is looked up again as 1024.
  return found ? found : FindPrintTemplate(FirstTemplateOfType(key));
}

int GetTemplateCopies(int key) {
  const PrintTemplate* found = TemplateOrIndexZero(key);
  return found ? std::max(found->copies, 1) : 1;
}

// The fallback is for the whole template: one with an empty header of its own prints no header,
// not that of index 0.
void PrintTemplateSection(PrintJob& job, int key, TemplateSection section,
                          const DocumentPrintRecord& record) {
  const PrintTemplate* found = TemplateOrIndexZero(key);
  if (!found) return;
  for (const std::string& line :
       section == TemplateSection::kHeader ? found->header : found->footer) {
    PrintTemplateLine(job, line, record);
  }
}
