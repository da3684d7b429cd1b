/*
 * Lays out and runs the "Report data" window, then writes what was chosen back to `data`. The
 * widgets are built from choices read out of `data`, and one index ties a parameter to its
 * options, its choice, its widgets and the command codes they answer. A loop serves the mark
 * buttons until OK or Cancel; Cancel returns before `data` is touched. After OK the widgets are
 * turned back into choices and stored, which empties `data` first, and the request or the event
 * flags are filled in last.
 */
#include "cash/reports/report_parameters_dialog.h"

#include <algorithm>
#include <vector>

#include "cash/reports/report_parameters.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "devices/device_lists_screen.h"
#include "printing/system_printer.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/business_day.h"

namespace {

// A list answers its own code, so that choosing an item is never taken for a button.
enum Command : CommandCode { kOk = 1, kCancel = 2, kPrinter = 3 };
// A parameter's widgets answer its index in the upper bits and their part in the low four.
constexpr int kParameterShift = 24;
constexpr CommandCode kMarkAllPart = 11;
constexpr CommandCode kMarkPart = 12;
constexpr CommandCode kWidgetPart = 13;
// The parts have to fit these four bits and differ from the commands 1 to 3, because parameter 0
// adds nothing in the upper bits.
constexpr CommandCode kPartMask = 0xf;
constexpr ButtonFace kMarkFace = ButtonFace::FromValue(1791);
constexpr ButtonFace kMarkAllFace = ButtonFace::FromValue(15359);
constexpr int kChecklistButtonsHeight = 6;
// Room for the printer list, which starts at cell 1 and is 20 wide. With the margin of 2 the
// window is 23 wide, and its OK button starts at cell 1.
constexpr int kNarrowestWindow = 21;
// From this width the last date, at cell 33 and 10 wide, fits beside the printer list and the
// first date.
constexpr int kTwoColumnWindow = 44;

// The mark button of parameter 2 answers 2 * 2^24 + 12 = 33554444; shifting right by 24 gives back
// 2, and the mask gives 12.
CommandCode ParameterCode(int index, CommandCode part) {
  return (static_cast<CommandCode>(index) << kParameterShift) + part;
}

// One parameter's widget; the others stay null.
struct ParameterWidgets {
  CheckBox* box = nullptr;
  Lista* list = nullptr;
};

// Goes by the choices, so a parameter past an invalid type gets no widget. The pointers lead to
// widgets added to the window and must not be used after it is gone.
std::vector<ParameterWidgets> BuildParameterWidgets(Window& window, const SMLnode& parameters,
                                                    const ParameterOptions& options,
                                                    const std::vector<ParameterChoice>& choices) {
  std::vector<ParameterWidgets> widgets;
  for (int index = 0; index < std::ssize(choices); ++index) {
    const SMLnode& parameter = *parameters.Child(index);
    const ParameterChoice& choice = choices[static_cast<std::size_t>(index)];
    const ParameterPlace place = GetParameterPlace(parameter);
    const std::string caption = ReportNodeText(parameter.FindChild("name"));
    const CommandCode code = ParameterCode(index, kWidgetPart);
    const auto& rows = options[static_cast<std::size_t>(index)];
    ParameterWidgets made;
    if (choice.type == ReportParameterType::kCheckbox) {
      made.box = &window.Add<CheckBox>(CellSpan{place.left, place.top, place.width}, caption, code);
      made.box->SetChecked(choice.checked);
      widgets.push_back(made);
      continue;
    }
    const bool checklist = choice.type == ReportParameterType::kChecklist;
    // A checklist's place covers its buttons too: a height of 20 leaves 14 for the list and 6
    // below it.
    const int height = checklist ? place.height - kChecklistButtonsHeight : place.height;
    made.list =
        &window.Add<Lista>(CellRect{place.left, place.top, place.width, height}, caption, code);
    if (rows) {
      for (int row = 0; row < rows->size(); ++row) {
        // A row without a caption column is still added, with an empty text, so that an item's
        // index stays its row.
        const std::string text =
            rows->field_count() > 1 ? rows->GetRowAt(row).Text(1) : std::string();
        made.list->AddItem(text, row);
      }
    } else if (const SMLnode* values = parameter.FindChild("values")) {
      int position = 0;
      for (const SMLnode& value : *values) {
        made.list->AddItem(ReportNodeText(value.FindChild("name")), position++);
      }
    }
    if (choice.selected >= 0) made.list->SelectIndex(choice.selected);
    if (checklist) {
      made.list->SetStyle(ListStyle::kMarks);
      for (int row = 0; row < std::ssize(choice.marked); ++row) {
        made.list->SetMarked(row, choice.marked[static_cast<std::size_t>(row)]);
      }
      // An odd width gives its spare cell to the right button: 21 splits into 10 and 11.
      const int half = place.width / 2;
      const int top = place.top + height;
      Botao& mark = window.Add<Botao>(CellRect{place.left, top, half, kChecklistButtonsHeight}, "",
                                      ParameterCode(index, kMarkPart), kMarkFace);
      window.Add<Botao>(
          CellRect{place.left + half, top, place.width - half, kChecklistButtonsHeight}, "",
          ParameterCode(index, kMarkAllPart), kMarkAllFace);
      made.list->AttachMarkButton(mark);
    }
    widgets.push_back(made);
  }
  return widgets;
}

// Starts from a copy of the stored choices, so that each keeps its type, and overwrites the rest
// from the widgets. `marked` is refilled for plain lists too, but storing reads it for checklists
// alone.
std::vector<ParameterChoice> ChoicesOf(const std::vector<ParameterWidgets>& widgets,
                                       std::vector<ParameterChoice> choices) {
  for (std::size_t index = 0; index < widgets.size(); ++index) {
    ParameterChoice& choice = choices[index];
    if (const CheckBox* box = widgets[index].box) choice.checked = box->checked();
    if (const Lista* list = widgets[index].list) {
      choice.selected = list->selected_index();
      choice.marked.assign(static_cast<std::size_t>(list->size()), false);
      for (int row = 0; row < list->size(); ++row) {
        choice.marked[static_cast<std::size_t>(row)] = list->IsMarked(row);
      }
    }
  }
  return choices;
}

}  // namespace

ReportDataAnswer ReportParametersDialog(const SMLnode& report, SMLnode& data,
                                        ReportRunRequest* run) {
  const SMLnode* parameters = report.FindChild("parameters");
  if (parameters == nullptr) {
    ShowErrorDialog(ErrorType::kFormat, TranslateText(kNoParameterSection));
    return ReportDataAnswer::kNoParameters;
  }
  const ParametersExtent extent = GetParametersExtent(*parameters);
  const int width = std::max(extent.right, kNarrowestWindow) + 2;
  const bool wide = width >= kTwoColumnWindow;
  // The cells below the parameters, for the fields and the buttons under them. With parameters
  // ending at 12, a wide window for a run is 12 + 16 = 28 high and its buttons start at 21.
  const int lower = run ? (wide ? 16 : 23) : (wide ? 21 : 29);
  // A check box takes its own height, whatever its place says.
  const int check_box_height = CheckBox(nullptr, CellSpan{}, "").place().height;
  int parameters_bottom = extent.bottom;
  for (const SMLnode& parameter : *parameters) {
    if (parameter.GetText("type") != "checkbox") continue;
    const ParameterPlace place = GetParameterPlace(parameter);
    parameters_bottom = std::max(parameters_bottom, place.top + check_box_height);
  }
  // Without parameters the extent is -1, which counts as 0 here, so the fields start at 1.
  const int top = std::max(parameters_bottom, 0) + 1;
  Window window({0, 0, width, top - 1 + lower}, "Report data");
  window.Centre();
  const int bottom = top - 1 + lower;
  CancelButton cancel(window, {width - 11, bottom - 7}, kCancel);
  OkButton ok(window, {width - 22, bottom - 7}, kOk);

  // The days and the printer for a run, side by side when there is room.
  Lista printers(window, {1, top, 20, 6}, "Printer", kPrinter);
  TextBox first_day(window, {wide ? 22 : 1, wide ? top : top + 6, wide ? 10 : 20}, "Initial Date",
                    {.format = FieldFormat::kDate, .caption_width = wide ? 0 : 10});
  TextBox last_day(window, {wide ? 33 : 1, wide ? top : top + 10, wide ? 10 : 20}, "Final Date",
                   {.format = FieldFormat::kDate, .caption_width = wide ? 0 : 10});
  // The closing events a configuration is printed at, in one column or in two.
  std::vector<std::unique_ptr<CheckBox>> events;
  if (run) {
    ListDevicePrinters(printers, PrinterListing::kTicketPrinters);
    printers.SelectCode(GetSystemPrinter());
    first_day.SetDate(GetLogicDate());
    last_day.SetDate(GetLogicDate());
  } else {
    printers.SetVisible(false);
    first_day.SetVisible(false);
    last_day.SetVisible(false);
    const int column_width = wide ? width / 2 - 2 : width - 2;
    for (int event = 0; event < std::ssize(kReportEventFlags); ++event) {
      // In two columns event 4 lands in the second at row 1, 3 cells below `top`; in one column it
      // is row 4, 12 cells below.
      const int column = wide && event >= 3 ? 1 : 0;
      const int row = wide ? event % 3 : event;
      const ReportEventFlag& flag = kReportEventFlags[event];
      events.push_back(std::make_unique<CheckBox>(
          window, CellSpan{1 + column * (width / 2), top + 3 * row, column_width}, flag.caption));
      events.back()->SetChecked(data.GetInt(flag.leaf) != 0);
    }
  }

  const ParameterOptions options = RunParameterOptionQueries(*parameters);
  const std::vector<ParameterChoice> stored = ReadParameterChoices(*parameters, options, data);
  const std::vector<ParameterWidgets> widgets =
      BuildParameterWidgets(window, *parameters, options, stored);

  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kCancel) return ReportDataAnswer::kCancel;
    if (pressed == kOk) break;
    // The printer list's code 3 gives index 0 too, but its part matches neither mark button, so
    // nothing happens to parameter 0.
    const auto index = static_cast<std::size_t>(pressed >> kParameterShift);
    if (index >= widgets.size() || widgets[index].list == nullptr) continue;
    Lista& list = *widgets[index].list;
    if ((pressed & kPartMask) == kMarkPart) list.MarkFromButton();
    // Marks the whole list unless it already is: 3 of 5 marked becomes 5, and 5 of 5 becomes none.
    if ((pressed & kPartMask) == kMarkAllPart) list.MarkAll(list.CountMarked() < list.size());
  }

  StoreParameterValues(*parameters, options, ChoicesOf(widgets, stored), data);
  if (run) {
    run->first_day = first_day.GetDate();
    run->last_day = last_day.GetDate();
    run->printer = static_cast<int>(printers.SelectedCode());
  } else {
    for (int event = 0; event < std::ssize(kReportEventFlags); ++event) {
      // The flags go in after the parameters, because those are read back by position from the
      // first child.
      data.AddInt(kReportEventFlags[event].leaf,
                  events[static_cast<std::size_t>(event)]->checked() ? 1 : 0);
    }
  }
  return ReportDataAnswer::kOk;
}
