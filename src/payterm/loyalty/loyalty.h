#pragma once

// The loyalty step of a sale. An outside loyalty system, reached through the plug-in
// "plugins\loyalty", reads the table and its closing as one key=value text and answers in kind:
// line and table discounts and offers, the client, the document type, the payments, a footer and
// two lines for the customer display. When it cannot be reached, the step can be queued in
// `offlineloyalty`, and the server replays the queue later; once a step is queued, every later
// one goes behind it until the queue is empty.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dates.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"

// Whether the client uses a loyalty card, asked once a closing; the caller keeps it from the step
// before payment to the one after it.
enum class LoyaltyAsked { kAsk = -1, kCardUsed = 0, kNoCard = 1 };

// What the step gives its caller: go on (also when there was nothing to do, or the operator chose
// to close without loyalty), or stop the closing.
enum class LoyaltyOutcome { kGoOn = 0, kStop = 1 };

// One order line or add-on, as the loyalty system reads it.
struct LoyaltyLine {
  int product_code = 0;
  double quantity = 0;
  double net = 0;       // Its net value; a group promotion's with its add-ons.
  double discount = 0;  // Its discounts and offers, likewise.
  double tax = 0;       // The rate in percent.
  int order_code = 0;
};

// The answer of the loyalty system: key=value pairs, one a line or joined by "&".
class LoyaltyAnswer {
 public:
  explicit LoyaltyAnswer(std::string_view output);

  // The text after the first "=" of the first pair whose key, trimmed, is this one; empty when
  // there is none.
  std::string Text(std::string_view key) const;
  bool Has(std::string_view key) const { return !Text(key).empty(); }
  // Percent-decoded ("+" a blank) and read as UTF-8 into the program's code page.
  std::string Decoded(std::string_view key) const;
  int Int(std::string_view key) const;
  double Double(std::string_view key) const;

 private:
  std::vector<std::string> lines_;
};

// A sale that the step reads and changes: an open table, or a closed document loaded again for
// the replay. The room that owns tables gives it.
class LoyaltySale {
 public:
  virtual ~LoyaltySale() = default;

  // The document header of the sale: its process, area, total, people, client, document type and
  // hours.
  virtual DocumentHeaderRow& header() = 0;
  virtual int area() const = 0;
  virtual int table_number() const = 0;
  // Every line and add-on in list order, as the text numbers them from 1: a group promotion
  // stands for itself and its add-ons, unless `promotions_apart`.
  virtual std::vector<LoyaltyLine> Lines(bool promotions_apart) const = 0;
  // The answer's discounts and offers on the lines, numbered as Lines numbers them; then the
  // total is computed again.
  virtual void ApplyDiscounts(const LoyaltyAnswer& answer, bool promotions_apart) = 0;
  // Puts the lines and the total back as they were before the last ApplyDiscounts, for an answer
  // that is refused after its discounts were applied.
  virtual void TakeDiscountsBack() = 0;
  // Two lines on the customer display; with none, the display's loyalty content is cleared.
  virtual void ShowOnCustomerDisplay(std::optional<std::pair<std::string, std::string>> lines) = 0;
};

// The loyalty step of a sale, with `record` the closing (none for a subtotal). `refund` for a
// refund area; `forced` runs it even where the area uses no loyalty.
[[nodiscard]] LoyaltyOutcome ProcessLoyaltyForTable(LoyaltySale& sale, FechoMesa* record,
                                                    LoyaltyEvent event, LoyaltyAsked& asked,
                                                    bool refund, bool forced);

enum class LoyaltyRun { kDone = 0, kAborted = 1, kNoAnswer = 2, kRestart = 3 };
// One run of the plug-in. With `offline_extra` (the replay), it is started in the background, and
// kDone answers at once that it started, kNoAnswer that it could not be.
LoyaltyRun RunLoyaltyPlugin(LoyaltySale& sale, FechoMesa* record, LoyaltyEvent event,
                            int restart_count, LoyaltyAsked& asked, bool refund,
                            const std::string* offline_extra);

// The text that describes the sale to the plug-in, after "-p".
std::string LoyaltyArgumentText(LoyaltySale& sale, const FechoMesa* record, LoyaltyEvent event,
                                int restart_count, bool refund);
// What the answer does to the closing record's document type, buyer and footer.
void ApplyLoyaltyToRecord(const LoyaltyAnswer& answer, FechoMesa& record);
// The answer's "header." keys, each into the header's field of that name.
void ApplyLoyaltyHeader(const LoyaltyAnswer& answer, DocumentHeaderRow& header);
// The answer's payments, replacing the record's, with the change and the excess over the total
// taken off. An answer of more payments than a bill holds, or whose payments leave part of the
// total unpaid, changes nothing and gives the reason it is refused.
[[nodiscard]] std::optional<std::string> ApplyLoyaltyPayments(const LoyaltyAnswer& answer,
                                                              double total, FechoMesa& record);

// The text converted to UTF-8 and percent-encoded.
std::string UrlEncodeUtf8(std::string_view text);
// "i:rate;" for every client discount group that gives the product's group a rate.
std::string DiscountGroupRatesText(const ProductRow& product);

// Queues the step; false when the operator cancelled the card number of a closing, or when the
// step could not be stored, which the operator is told.
bool OfflineLoyaltyEntry(int process, LoyaltyEvent event);

// The people of a walk-in client at the table, from the loyalty system: the count, or -4 when the
// area does not ask it, -3 while steps are queued, -2 when the plug-in failed, -1 when it gave
// none.
int LoyaltyWalkIn(int area, int table_number);

// The replay finds the sale of a queued step through the room that keeps the days' documents.
struct LoyaltyReplaySale {
  std::unique_ptr<LoyaltySale> sale;
  std::optional<FechoMesa> record;  // None for an open table.
  bool refund = false;
};
using LoyaltyReplaySource =
    std::function<std::optional<LoyaltyReplaySale>(int process, DayNumber day)>;
class LoyaltyReplaySourceRegistration {
 public:
  explicit LoyaltyReplaySourceRegistration(LoyaltyReplaySource source);
};

// One pass of the task "loyalty offline processing": true when it did something.
bool ProcessOfflineLoyalty();
// Registers that task, on the server.
void StartLoyaltyOfflineTask();
