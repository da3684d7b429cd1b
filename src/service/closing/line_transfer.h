#pragma once

// Moving order lines, or quantities of them, between two tables: the transfer, cancellation,
// selective sub-total, offer, division and partial payment screens all move lines this way. The
// tables are working copies; the screens change the real tables only on OK.

#include <optional>

#include "service/lines/line_flags.h"
#include "service/tables/mesa.h"

// The selection of one of two lists between which lines move, as the screens keep it: the selected
// row, whose line moves, and its place among the rows. A list shown again after a move keeps the
// place, or selects its last row.
struct TransferSelection {
  LineSelection row;
  int place = -1;  // -1 for none.
};

// Both lists' selections; `moved` once lines moved and both must be shown again.
struct TransferSelections {
  TransferSelection left;
  TransferSelection right;
  bool moved = false;
};

// A quantity this close to zero is none.
inline constexpr double kQuantityEpsilon = 0.000001;

// The flags under which lines that arrive in a table merge with equal ones: the setting
// MERGE_TRANSFER, 112 when it is absent.
MergeFlags TransferMergeFlags();
// The same for giving a part's lines back: nothing merges when the setting is absent.
MergeFlags GiveBackMergeFlags();

// Moves the quantity of the source line to `destination`, splitting the line and its add-ons
// when the line holds more; a once-per-line add-on goes whole with the first split. Answers the
// quantity moved; the whole line moves when it holds no more than asked.
double MoveLineQuantity(Mesa& destination, int line_index, ListaDetalhe& source, double quantity);

// Moves the quantity of the source's selected line (the first without one); both selections keep
// their places. 0 when the source list is empty.
double MoveSelectedLine(Mesa& destination, TransferSelection& destination_selection,
                        TransferSelection& source_selection, Mesa& source, double quantity);

// Appends every line of `source` to `destination` and merges them; both selections keep their
// places.
void MoveAllLines(Mesa& destination, TransferSelection& destination_selection,
                  TransferSelection& source_selection, Mesa& source);

// What the four buttons between two line lists do.
enum class TransferKind : int {
  kAllToRight = 1,
  kSelectedToRight = 2,
  kSelectedToLeft = 3,
  kAllToLeft = 4,
};
std::optional<TransferKind> TransferKindOfCommand(long long command);

// A detached copy of the table, which is never locked nor stored: its opening and state, and its
// lines unless `with_lines` is false.
Mesa WorkingCopy(const Mesa& table, bool with_lines);

// Whether the area wants a reason on transfers and cancellations before OK.
bool ReasonRequired(const Mesa& table);
