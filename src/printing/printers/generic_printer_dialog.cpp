// The settings of a Generic Printer, and its sequences of printer codes.

#include "core/code_page.h"
#include "core/encoding.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/driver_info.h"
#include "printing/printer_bitmap.h"
#include "printing/printers/generic_printer.h"
#include "screen/code_page_list.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {

// The driver holds kPrinterSequenceCount, 18, sequences, but codes 14 to 17 have no field in these
// dialogs.
constexpr int kDialogSequences = 14;
// The position in this list is the number stored as BMP_SIZE, from 0 for None to 3 for Large, so a
// changed order would change what stored settings mean.
constexpr std::array<std::string_view, 4> kLogoSizes = {"None", "Small", "Medium", "Large"};

void StoreCheck(DriverInfo& info, std::string_view key, const CheckBox& box) {
  info.SetInt(key, box.checked() ? 1 : 0);
}

// A sequence as it is stored: upper-case hexadecimal, or nothing when the text holds no byte.
std::string CleanSequence(std::string_view text) {
  const std::optional<Bytes> bytes = ParseHexText(text);
  // A sequence that is too long is dropped whole and not cut, because the first part of a printer
  // command can be a different command.
  if (!bytes || bytes->size() > kMaxPrinterSequence) return {};
  return BytesToHexText(*bytes);
}

}  // namespace

// The edits stay in the controls until OK writes them to `info`. Apart from OK and Cancel, a
// command leads back into the loop and the window stays open.
void GenericPrinterDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2, kCodes = 3, kCards = 4 };
  // Taken before the loop, because kCodes hands `info` itself to the sequences dialog, which
  // writes to it while this window is still open.
  const DriverInfo original = info;
  Window window({14, 1, 37, 54}, "Generic Printer");
  TextBox name(window, {1, 1, 35}, "Name", {.max_length = kDeviceNameLength, .caption_width = 13});
  // One character allows at most 9 copies. A 0 is stored as it is, and PrinterDriver::Start raises
  // it to 1.
  TextBox copies(window, {1, 5, 18}, "Copies",
                 {.format = FieldFormat::kInteger, .max_length = 1, .caption_width = 13});
  CheckBox strike(window, {1, 9, 35}, "Translate underline to strike-trough");
  CheckBox invert(window, {1, 12, 35}, "Invert documents");
  Lista code_page(window, {1, 15, 35, 5}, "Codepage");
  CheckBox cards(window, {1, 20, 35}, "Print Cards", kCards);
  TextBox page_lines(window, {1, 23, 24}, "Lines per page",
                     {.format = FieldFormat::kInteger, .max_length = 3, .caption_width = 17});
  TextBox header_lines(window, {1, 27, 24}, "Header lines",
                       {.format = FieldFormat::kInteger, .max_length = 3, .caption_width = 17});
  TextBox footer_lines(window, {1, 31, 24}, "Footer lines",
                       {.format = FieldFormat::kInteger, .max_length = 3, .caption_width = 17});
  CheckBox escpos(window, {1, 35, 35}, "Print ESC/POS barcodes");
  CheckBox itf(window, {1, 38, 35}, "Print ITF barcode system");
  CheckBox no_cache(window, {1, 41, 35}, "Do not cache bitmaps in the printer");
  TextBox backlog(window, {1, 44, 35}, "Documents kept after printing",
                  {.format = FieldFormat::kInteger, .max_length = 2, .caption_width = 29});
  Botao codes(window, {1, 48, 11, 6}, "Change\\Codes", kCodes);
  StandardButtons buttons(window, {14, 48}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  copies.SetInt(info.GetInt("COPIAS"));
  strike.SetChecked(info.GetInt("TRACEJADO") != 0);
  invert.SetChecked(info.GetInt("INVERTE") != 0);
  FillCodePageList(code_page, info.GetText("CODEPAGE"));
  cards.SetChecked(info.GetInt("IMPCARD") != 0);
  page_lines.SetInt(info.GetInt("PAGELINES"));
  header_lines.SetInt(info.GetInt("HEADERLINES"));
  footer_lines.SetInt(info.GetInt("FOOTERLINES"));
  escpos.SetChecked(info.GetInt("ESCPOS_BARCODE") != 0);
  itf.SetChecked(info.GetInt("ITF_SYS") != 0);
  // An absent BMP_NOT_CACHE shows as checked, and only a stored 0 clears the box. OK writes 1 or
  // 0, so the key exists from then on.
  no_cache.SetChecked(!info.Has("BMP_NOT_CACHE") || info.GetInt("BMP_NOT_CACHE") != 0);
  backlog.SetInt(info.GetInt("BACKLOG"));
  // The three page fields matter only with IMPCARD set, since PrinterDriver::PrintCopy splits a
  // job into pages only then. OK stores their values whether they are enabled or not.
  const auto enable_pages = [&] {
    for (TextBox* box : {&page_lines, &header_lines, &footer_lines}) {
      box->SetEnabled(cards.checked());
    }
  };
  enable_pages();

  for (;;) {
    switch (window.Run()) {
      case kCards: enable_pages(); break;
      case kCodes: SpecialSequencesDialog(info); break;
      case kOk:
        info.SetText("NAME", name.text());
        info.SetInt("COPIAS", copies.GetInt());
        StoreCheck(info, "TRACEJADO", strike);
        StoreCheck(info, "INVERTE", invert);
        // Without a selected item the stored CODEPAGE stays as it was.
        if (const ListItem* page = code_page.SelectedItem()) info.SetText("CODEPAGE", page->text);
        StoreCheck(info, "IMPCARD", cards);
        info.SetInt("PAGELINES", page_lines.GetInt());
        info.SetInt("HEADERLINES", header_lines.GetInt());
        info.SetInt("FOOTERLINES", footer_lines.GetInt());
        StoreCheck(info, "ESCPOS_BARCODE", escpos);
        StoreCheck(info, "ITF_SYS", itf);
        StoreCheck(info, "BMP_NOT_CACHE", no_cache);
        info.SetInt("BACKLOG", backlog.GetInt());
        return;
      case kCancel:
        // Also undoes what the sequences dialog changed.
        info = original;
        return;
      default: break;
    }
  }
}

// There is no OK or Cancel here: leaving the window stores every field in `info`, and only Cancel
// in the calling dialog takes that back.
void SpecialSequencesDialog(DriverInfo& info) {
  // Each sequence field reports its own command, 100 plus its code, so the fields answer with 100
  // to 113, well above the item codes 1 to 4 of the size list.
  enum Command { kLeaveSequence = 100 };
  Window window({1, 6, 61, 41}, "Special Sequences");
  std::vector<std::unique_ptr<TextBox>> sequences;
  for (int code = 0; code < kDialogSequences; ++code) {
    // Two columns of seven fields, four rows apart: code 9 stands in the right column at row 1 + 2
    // * 4 = 9.
    const int column = code < 7 ? 1 : 31;
    const int row = 1 + (code % 7) * 4;
    sequences.push_back(std::make_unique<TextBox>(
        window, CellSpan{column, row, 29}, TranslateText(PrinterSequenceName(code)),
        TextBoxOptions{.code = kLeaveSequence + code, .max_length = 64, .caption_width = 14}));
    // The keys count from 1 and the codes from 0, so code 0 is stored as SPEC1 and code 13 as
    // SPEC14.
    sequences.back()->SetText(info.GetText(Format("SPEC%d", code + 1)));
  }
  TextBox columns(window, {1, 29, 29}, "Columns",
                  {.format = FieldFormat::kInteger, .max_length = 3, .caption_width = 14});
  columns.SetInt(info.GetInt("COLUMNS"));
  Lista size(window, {31, 29, 29, 6}, "Bitmap Size");
  for (std::size_t i = 0; i < kLogoSizes.size(); ++i) {
    size.AddItem(TranslateText(kLogoSizes[i]), static_cast<CommandCode>(i + 1));
  }
  // A stored size outside 0 to 3 selects the nearest entry.
  size.SelectIndex(std::clamp(info.GetInt("BMP_SIZE"), 0, 3));
  Lista family(window, {1, 34, 29, 6}, "Bitmap Driver");
  for (std::size_t i = 0; i < kBitmapFamilyChoices.size(); ++i) {
    family.AddItem(BitmapFamilyName(kBitmapFamilyChoices[i]), static_cast<CommandCode>(i + 1));
  }
  // A family name that the list does not hold selects the first choice, which is then stored on
  // leaving.
  if (!family.SelectByText(info.GetText("BMP_DRIVER"))) family.SelectIndex(0);
  CheckBox colour_after_newline(window, {31, 35, 29},
                                "Accepts color change commands only after new line sequence");
  colour_after_newline.SetChecked(info.GetInt("CCOLORNL") != 0);
  window.SetCloseButton(true);

  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    // Cleaning the field as it is left shows the operator what will be stored: command 105
    // rewrites the field of code 5, and a text that is no valid sequence disappears.
    if (command >= kLeaveSequence && command < kLeaveSequence + kDialogSequences) {
      TextBox& box = *sequences[static_cast<std::size_t>(command - kLeaveSequence)];
      box.SetText(CleanSequence(box.text()));
      continue;
    }
    // The exit request is the one way out of the loop. It is cleared here so that it closes this
    // window and not also the dialog below.
    if (ExitRequested()) {
      ClearEscape();
      break;
    }
  }
  info.SetInt("COLUMNS", columns.GetInt());
  if (const ListItem* chosen = family.SelectedItem()) info.SetText("BMP_DRIVER", chosen->text);
  // A negative index, as from a list with no selection, is stored as 0, None.
  info.SetInt("BMP_SIZE", std::max(size.selected_index(), 0));
  // The texts are cleaned again, because the window can close while a field is still being edited
  // and has not reported that it was left.
  for (int code = 0; code < kDialogSequences; ++code) {
    info.SetText(Format("SPEC%d", code + 1),
                 CleanSequence(sequences[static_cast<std::size_t>(code)]->text()));
  }
  StoreCheck(info, "CCOLORNL", colour_after_newline);
}
