/*
 * Shows which terminals are connected and holds the caller until enough of them are. The table's
 * rows are read once; each pass of the loop then asks afresh which terminals are connected,
 * decides whether OK may be pressed and runs the window. It ends with OK or when every watched
 * terminal is in.
 */
#include "network/wait_for_terminals_screen.h"

#include "core/translation.h"
#include "network/connected_map.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command { kOk = 1 };

constexpr Ticks kRefreshTicks = 50;
constexpr CommandCode kRowCodeStep = 16;
constexpr CommandCode kRowCodeOffset = 15;
// Where "Active" or "Inactive" starts, in cells, and a column stop is in eighths of a cell.
constexpr int kStateColumn = 18;
constexpr int kEighthsPerCell = 8;

// Both roles keep the window from closing by itself, but only a missing kFundamental terminal
// keeps OK disabled.
bool IsWatched(const TerminalRow& row) {
  return row.mpos_tipo == TerminalRole::kFundamental || row.mpos_tipo == TerminalRole::kImportant;
}

void FillTerminals(Lista& list, const std::vector<TerminalRow>& rows) {
  list.Clear();
  for (int index = 0; index < std::ssize(rows); ++index) {
    const TerminalRow& row = rows[index];
    const bool connected = IsTerminalConnected(row.mpos_codg);
    // Row codes start at 15 and are 16 apart: rows 0, 1 and 2 get 15, 31 and 47.
    list.AddItem({.text = GlyphMark(connected ? Icon::kAllWell : Icon::kSwitchedOff) +
                          row.mpos_nome + "\t" + TranslateText(connected ? "Active" : "Inactive"),
                  .code = index * kRowCodeStep + kRowCodeOffset,
                  .colour = connected ? colour::kNormalRow : colour::kLateRow});
  }
}

}  // namespace

void WaitForTerminalsWindow() {
  const std::vector<TerminalRow> rows = gtrltpos.Rows();
  // Fewer than two watched terminals leave nothing to wait for, so no window is made.
  if (std::ranges::count_if(rows, IsWatched) < 2) return;

  Window window({24, 16, 31, 26}, "Network");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 29, 16}, "Terminals");
  list.SetColumns({{0}, {kStateColumn * kEighthsPerCell}});
  TextBox& connected_box =
      window.Add<TextBox>(CellSpan{1, 19, 12}, "Connected",
                          TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  Botao& ok =
      window.Add<Botao>(CellRect{17, 18, 13, 5}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);

  // No count is -1, so the first pass fills the list even when nobody is connected.
  int shown_count = -1;
  for (;;) {
    int missing_required = 0;
    int connected = 0;
    int watched = 0;
    for (const TerminalRow& row : rows) {
      if (!IsWatched(row)) continue;
      ++watched;
      const bool in = IsTerminalConnected(row.mpos_codg);
      if (in) ++connected;
      if (!in && row.mpos_tipo == TerminalRole::kFundamental) ++missing_required;
    }
    ok.SetEnabled(missing_required == 0);
    if (connected != shown_count) {
      shown_count = connected;
      FillTerminals(list, rows);
      connected_box.SetInt(connected);
    }
    // Tested before Run, so when all of them are in already the window is not run at all.
    if (connected == watched) return;
    WindowRefreshTicks = kRefreshTicks;
    if (window.Run() == kOk) return;
  }
}
