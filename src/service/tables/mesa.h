#pragma once

// A table of an area, open or closed, with its order lines, opening record and state, and the
// list of every table of the site, sorted by number. A record owns its two line lists; the screens
// that show it watch it (mesa_watch.h).

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/dates.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/request_result.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"

enum class DocumentKind : int;
struct DocumentPrint;
struct EmployeeRow;
struct LineData;
struct WrittenDocument;
struct fac_rec;
struct ListaTransf;
enum class TransferKind : int;
struct TransferSelections;
struct RadioPair;

inline constexpr int kHighestTableNumber = 99999;
// What CancelLines answers when the disk could not take the cancellation.
inline constexpr int kCancellationNotStored = -1;
inline constexpr std::size_t kTableNameSize = 32;  // 31 characters and the terminating 0.
inline constexpr std::size_t kFiscalTaxNumberSize = 13;
inline constexpr std::size_t kFiscalTextSize = 41;

// The largest quantity of one order line while QTMAXN or QTMAXP is absent.
inline constexpr double kDefaultLineQuantityLimit = 999.0;

// The part of a table's record that its image keeps as it is.
struct MesaState {
  bool open = false;
  std::int64_t opened_at = 0;  // Seconds since 1970, local time.
  bool opening_mark = false;
  int number = 0;
  int area = 0;
  int times_opened = 0;  // This business day, as are the three day figures.
  int change_counter = 0;
  double day_total = 0;
  int day_seconds = 0;
  int day_people = 0;
  int request_count = 0;  // Production requests of this opening.
  bool subtotal_printed = false;
  std::string fiscal_tax_number;
  std::string fiscal_name;
  std::string fiscal_address;

  bool operator==(const MesaState&) const = default;
};

// What a table shows on the map: never opened today, closed after use today, open, open with
// its sub-total printed.
enum class TableStatus { kUnused = 0, kUsedToday = 1, kOpen = 2, kSubtotalPrinted = 3 };

// What a table's button shows to the employee who would press it.
struct TableFace {
  TableStatus status = TableStatus::kUnused;
  // Closed, with a reservation due (ReservationWarning): the caption names its client.
  bool reserved = false;
  // "name\total" while open, "name\client" for a reservation, else "name\".
  std::string caption;
  bool enabled = false;  // The employee may open it; any employee for -1.
  bool operator==(const TableFace&) const = default;
};

// What the closing of a card or a table may report (ClosingValueCheck).
enum class ClosingValue {
  kNothingToPay = 0,
  kToPay = 1,
  kBlacklisted = 2,
  kInactiveSeries = 3,
};

// What moving lines between two tables for a hand-held did.
enum class MoveLinesResult {
  kDone = 0,
  kRefused = 1,       // Nothing moved; the hand-held was told why.
  kSomeNotFound = 2,  // What was found moved; some items were not on the source, or no product.
};

// Whether a request is stored with the table at once.
enum class RequestStorage { kStored, kProvisional };

// What a registered request sends to production: the new lines, and the automatic lines whose
// products other tables give.
struct RequestTickets {
  ListaDetalhe production;
  ListaDetalhe automatic;
};

struct Mesa {
  ListaDetalhe lines;
  // Pairs: a copy of the cancelled line with kind kNone, then its cancellation line.
  ListaDetalhe cancellations;
  DocumentHeaderRow opening{.client_code = kNoClient};
  MesaState state;
  bool detached = false;  // A working copy, outside the table list: never locked nor stored.
  bool self_consumption = false;
  // Its lines stand each for one line of a document, such as a credit note's: moves never merge
  // them.
  bool keep_lines_apart = false;
  int lock_count = 0;  // 1 while this terminal holds the table's lock.
  // A close was sent: the server stores the table's final image, and the store of the release
  // that follows would overwrite it.
  bool close_pending = false;
  std::string name;  // Given while the table is open; empty for none.
  // While this terminal holds the lock: the table's image as stored, from when the lock was taken
  // or from the last store since, which a store that fails puts back. `held_image_written` once
  // this hold wrote it, so that an unchanged table is not written twice.
  std::optional<Bytes> held_image;
  bool held_image_written = false;

  int number() const { return state.number; }
  int area() const { return state.area; }
  bool is_open() const { return state.open; }
  double total() const { return opening.total; }

  // Prepares a fresh record of the table.
  void Reset(int table_number, int area_code, bool detached_copy);
  // Empties both line lists, closes the table and forgets its client, fiscal texts and name. The
  // total and the day statistics stay, though nothing shows the total of a closed table.
  void Clear();
  // Opens the table for the employee; a process number of 0 takes the next one from the server.
  // False, with the table as it was, when the server refused the number.
  [[nodiscard]] bool Open(int employee_code, int people, int process_number);
  TableStatus State() const;
  // The palette colour of the state on the graphical table map.
  int StateColour() const;

  // The area's row; zeros for an unknown area.
  AreaRow Area() const;
  Flags<AreaOption> AreaFlags() const { return Area().mloc_autf; }
  Flags<AreaOption2> AreaFlags2() const { return Area().mloc_aut2; }
  // The area's price type less one, 0 to 4.
  int PriceLevel() const;
  // The unit price of the product on this table for the employee, 0 for an unknown product.
  double ProductPrice(int employee_code, int product_code) const;
  // In percent, with the area's take-away tax where it applies.
  double ProductTaxRate(int product_code) const;
  // -1 when the area pays by no method, 0 for a client's table when MPDFCC is set, else the
  // area's payment method (1 for an unknown area).
  int AreaPrintMode() const;
  // The minimum value of the card series that holds the table, else the sum, at the table's
  // price level, of the area's minimum-charge products.
  double MinimumChargeValue() const;
  // Whether the table's people count decides its automatic products: a table that is not open
  // with people whose area adds products per person, or lines whose products do.
  static bool NeedsPeopleCount(const Mesa* table, const ListaDetalhe& request_lines);
  // Shows the table's lines, and the extra lines, on the customer display.
  void ShowOnCustomerDisplay(const ListaDetalhe* extra_lines, bool clear_totals,
                             bool keep_total) const;

  bool EmployeeMayAccess(int employee_code) const;

  // Adds this closed part to its table's day statistics: its own, or for a detached part those of
  // the table of its number.
  void AccumulatePart();
  // What closing the table or card would charge, into `amount`.
  ClosingValue ClosingValueCheck(double* amount) const;

  // `total` with the service charge, whose lines are taken off again.
  void RecomputeTotal();
  // The quantity of the time product from the times of its start and end lines, after a request.
  void UpdateTimeProduct();

  // The name shown for the table; `generic` leaves out the name given while it is open.
  std::string DisplayName(bool generic = false) const;
  // The card series whose range holds the table's number.
  std::optional<CardSeriesRow> FindCardSeries() const;
  // Numbers the lines from 1 under the process, then the second list after them.
  void NumberSecondListLines();
  // Replaces `destination`'s record with a deep copy of this one's lines, state and opening.
  void CopyTo(Mesa& destination) const;

  void ClearLineIntLists();
  // The total that the screens show: nothing for a closed table, a self-consumption table's at its
  // owner's percentage.
  double ShownTotal() const;
  TableFace Face(int employee_code) const;
  // Tells the screens that watch the table (mesa_watch.h).
  void NotifyWatches() const;

  // The table image (table_image.cpp): the record packed with the current business date; empty
  // when a line list cannot be packed.
  std::optional<Bytes> Pack() const;
  // Loads the image and answers the bytes it took. A wrong magic or a damaged image is refused,
  // and the record is left as it was. The record keeps its own number and area.
  std::optional<std::size_t> LoadFromPacked(ByteSpan image);
  // Records the image, and the summary's record when the area keeps one and lists the table, in
  // one transaction. False when it could not be stored.
  [[nodiscard]] bool WriteTempFiles(const Bytes& image) const;
  // Packs and writes; nothing else. Gives the image written, or nothing when the table could not
  // be packed or stored.
  [[nodiscard]] std::optional<Bytes> SaveTempFiles() const;
  // The save that follows every change of a table: with `store` the image is written and passed
  // on, and in any case the screens of this terminal that watch it are told. False when it was not
  // stored: a held table is then back as it was stored.
  bool SaveAndNotify(bool store);
  // Puts the held table back as it was stored; nothing when this terminal does not hold it.
  void PutBackAsStored();
  // Reloads the record from its image file; a file with a wrong magic is deleted.
  void LoadTempFile();

  // Locks (table_lock.cpp). The lock is "MESA%d" on the server; a detached copy is never locked.
  // 0 when this terminal now holds it, 1 when another terminal holds it for long.
  int RetryLockWhileShort(int hold_value);
  // Stores the table (with `store`), then releases the lock: the next holder sees the stored table.
  // False when it could not be stored: the table is back as it was stored, and the operator was
  // told why.
  bool Unlock(bool store);
  // -1 when free, else the holder's value.
  int LockStatus() const;

  // Requests (table_request.cpp). The caller of AddRequest holds the table's lock; every request
  // enters through AddRequestRedirect, which picks the table that receives it. A refused request
  // leaves the table as it was. kOk only once the table's image with the request is stored (with
  // the source tables that automatic products drained, in the same transaction); its tickets
  // leave after that. A request that could not be stored is kNotStored: the table, the source
  // tables and `new_lines` are as they were, so that it can be sent again. A provisional request
  // (the closing products of a close, which stay only if the close goes through) is not stored:
  // the close stores the table. Its source tables go to `held_sources`, locked and unchanged, for
  // the close to drain once it is sent or to release.
  RequestResult AddRequest(ListaDetalhe& new_lines, int employee_code, int device, int origin,
                           int people, bool send_to_production,
                           RequestStorage storage = RequestStorage::kStored,
                           ListaTransf* held_sources = nullptr);
  RequestResult AddRequestRedirect(ListaDetalhe& new_lines, int employee_code, int device,
                                   int origin, int people, bool send_to_production);
  // 0 when every line was found and cancelled and the table stored, else how many could not be
  // found, or kCancellationNotStored; the table is then unchanged, or as it was stored. The
  // cancellation's tickets leave once it is stored.
  int CancelLines(const ListaDetalhe& to_cancel, int employee_code, int origin, bool waste,
                  int device, std::string_view reason);
  // Checks, stamps and adds a request's lines (request_lines.cpp); what they send to production
  // goes to `tickets`. A line's quantity is at most QTMAXN, or QTMAXP when weighed
  // (kDefaultLineQuantityLimit when absent).
  RequestResult ApplyRequestLines(ListaDetalhe& table_lines, ListaDetalhe& new_lines,
                                  int request_number, int operation_kind, int source,
                                  RequestTickets& tickets);
  // Sends the tickets of a registered request to the production printers.
  void SendRequestTickets(RequestTickets& tickets, int source, double price_factor);

  // The consultation document of the table, printed on the area's printer; where documents are
  // signed it is numbered, recorded and signed too. `lines` are further lines that it listed.
  void PrintConsultation(int employee_code, int origin, int client_code, DayNumber day,
                         int print_mode, double amount_added, const ListaDetalhe* lines,
                         std::span<const PaymentLine> payments = {}, int terminal = 0);
  // A document of the table on its area's printers (service/closing/document_printing.h).
  void PrintDocument(DocumentKind kind, const DocumentPrint& print);
  // The printers of the kind for the area and the origin; without a zone row, the terminal's
  // system printer.
  std::vector<int> DocumentPrinters(DocumentKind kind, int terminal, int origin) const;

  // Closing (service/closing). The caller holds the table's lock and releases it afterwards.
  // Closes the table into a document paid by the method (0: the record's own payments). False
  // when nothing was sent and it stays open.
  bool CloseAsPaymentTable(const FechoMesa& record, int payment_method);
  // Pays the lines of `part`, a detached record, as one document; the table keeps the rest.
  bool ClosePartAsPayment(const FechoMesa& record, const Mesa& part, int payment_method);
  // Sends the parts of a close to the server in one message: part 0 is what stays on the table
  // when the table still has lines and there are other parts. A part whose payment fails gives
  // its lines back to the table. False when no part was sent.
  bool SendClose(std::span<fac_rec> parts);
  // On the server, within the transaction of the close: writes this detached part as a document.
  // A refusal changes nothing.
  WrittenDocument WriteDocument(const FechoMesa& record, int source_terminal);
  // The tax rate that a written line carries: 0 for a line given away, unless the table's
  // discounts reach MOFIVA.
  void SetLineTax(LineData& line, bool consumption) const;

  // Closing (service/closing). Runs the payment screens in the employee's name; returns the
  // table's value and, through `change`, the change given. `cancelled` is set when nothing was
  // closed.
  double CloseWithPayment(const EmployeeRow& employee, bool already_locked, bool* cancelled,
                          double* change = nullptr);
  // Prints the table's sub-total on the area's printer.
  void PrintSubtotal(int employee_code, bool skip_loyalty, int origin);

  // Moving lines between two working copies shown side by side (line_transfer.cpp): all lines or
  // the selected line's quantity, to the right or back. With `repeat`, moving all to the right
  // moves the selected line's quantity again and again until the left is empty. A typed quantity
  // of nothing moves nothing and beeps, as does moving less than asked; then false.
  static bool TransferLines(TransferKind kind, TransferSelections& selections, Mesa& left,
                            Mesa& right, double quantity, bool repeat);
  // Moves the hand-held's items (request codes; a first code of 896 for every line) from the
  // source to the destination, each locked and released here, source first; either may be a
  // detached copy. A table that lost its last line is closed without a payment method, one that
  // got its first is opened (service/handhelds/move_lines.cpp).
  static MoveLinesResult MoveLines(Mesa& source, Mesa& destination,
                                   std::span<const RadioPair> items, int employee, int origin,
                                   int device);
  // Merges equal lines unless the area keeps its details apart.
  void MergeEqualLinesOfArea(MergeFlags flags);
  // Applies the discounts of the card series that the table is, with the client's, or the client's
  // own; then recomputes (client_credit.cpp).
  void ApplyClientDiscounts(int client_code);
};

// The members of the set after the first that the employee may use: the first (or, with
// `fewest_uses`, the least opened today) closed one that may be opened again, else the last that
// the employee may use, open or not.
Mesa* FindFreeTableInSet(const std::string& tables, int employee_code, bool fewest_uses);

// The price level that the owner of a self-consumption table pays at, when the employee may order
// there at it.
std::optional<int> SelfConsumptionPriceLevel(const Mesa& table, int employee_code);

// Orders the table list; a bare number stands for a table when searching it.
struct TableSortByNumber {
  bool operator()(const std::unique_ptr<Mesa>& table, int number) const {
    return table->number() < number;
  }
  bool operator()(int number, const std::unique_ptr<Mesa>& table) const {
    return number < table->number();
  }
};

// Stores the images of the held tables in one transaction (within the open one, if any): all or
// none. When it fails, each table is put back as it was stored, and the operator was told why.
[[nodiscard]] bool StoreTables(std::span<Mesa* const> tables);

// The name of the table's lock on the server (table_lock.cpp).
std::string TableLockName(int table_number);

// Null for a number outside 1..99999 or not in the list.
Mesa* FindMesa(int number);
// The first open table of that opening.
Mesa* FindOpenMesaByProcess(int process_number);
// Puts the table in the list, in its place by number, in place of one of the same number.
Mesa& AddMesa(std::unique_ptr<Mesa> table);
void ClearTableList();
// In number order.
void ForEachMesa(const std::function<void(Mesa&)>& visit);
int TableListCount();
void ReserveTableList(std::size_t capacity);
void ShrinkTableList();

// Called with a table's number after its record was saved or loaded from an image.
void SetTableChangedCallback(std::function<void(int table_number)> callback);
void NotifyTableChanged(int table_number);
// Tells the watches of every table, then the screens.
void RefreshAllTableButtons();
// From now on the buttons are refreshed every little while, as a reservation's warning comes
// and goes with the time of day.
void StartTableButtonRefresh();

// Employee n's self-consumption table is this base + n.
int SelfConsumptionBase();
void SetSelfConsumptionBase(int base);
// Employee n's self-consumption table: none unless the table base + n exists and is one, since
// the number may also fall among the tables of another area.
Mesa* FindSelfConsumptionTable(int employee_code);
// The employee whose self-consumption table this is.
inline int SelfConsumptionOwner(const Mesa& table) {
  return table.number() - SelfConsumptionBase();
}

// The reservation of the table that begins within the terminal's lead time (TRSVTM) or is running
// now; nothing when there is none or the warning is off.
std::optional<ReservationRow> ReservationWarning(int table_number);
