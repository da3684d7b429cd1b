#pragma once

// Moving order lines, or quantities of them, between two tables: the transfer, cancellation,
// selective sub-total, offer, division and partial payment screens all move lines this way. The
// tables are working copies; the screens change the real tables only on OK.

#include <optional>

#include "service/lines/line_flags.h"
#include "service/tables/mesa.h"

class Lista;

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

// Moves the quantity of the source widget's selected line and shows both lists again, keeping
// their selections. 0 when the source list is empty.
double MoveSelectedLine(Mesa& destination, Lista* destination_widget, Lista* source_widget,
                        Mesa& source, double quantity, bool hide_marked);

// Appends every line of `source` to `destination`, merges them and shows the destination again.
void MoveAllLines(Mesa& destination, Lista* destination_widget, Lista* source_widget, Mesa& source,
                  bool hide_marked);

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
