#pragma once

// The Request Screen: a kitchen display that stands where a production printer would. Each
// request that production sends it arrives as request data (the ticket's lines) and stays on the
// board, coloured by its age, until the cook bumps it as produced; the last bumped can be recalled.
// The Request Screens of a site tell one another what was produced, so that a line bumped on one
// board shows fewer portions left on the others. It needs no port and feeds no device.

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/sml.h"
#include "devices/device_driver.h"
#include "service/lines/lista_detalhe.h"

// How long a request has waited, against the screen's NORMAL, MEDIO and GRAVE seconds.
enum class RequestAge { kNew = 0, kNormal = 1, kMedium = 2, kSerious = 3 };

// One request on the screen: its lines, each add-on a line of its own.
struct ReqDoc : ListaDetalhe {
  Ticks timestamp = 0;  // TickClock when it arrived.
  std::string title;
  RequestAge state = RequestAge::kNew;
  int accumulator = 0;  // The table it is for.
  int process = 0;      // Negative or 0 for lines without a registered order.
  int color = 0;        // The process when positive, else 0: the colour key of its quantities.
  bool cancel = false;

  SMLnode ToSml(std::string_view name = "doc") const;
  // Every field is reset first; what the tree lacks stays 0 or empty.
  void FromSml(const SMLnode& node);
};

// The first word of a device message between Request Screens.
inline constexpr std::uint32_t kProductionEndMessage = 11;
inline constexpr std::size_t kMaxBumpedRequests = 16;
inline constexpr std::size_t kMaxRequestTitle = 48;

class Device01010004 : public DeviceDriver {
 public:
  ~Device01010004() override;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // The request at the index is produced. Nothing for a request without a process, or, while
  // requests follow their tables, for one whose table is still open (unless it is the production
  // buffer's).
  void BumpRequest(int index);
  void BumpSelected() { BumpRequest(selected_); }
  void RecallLastBumped();
  void SelectPrevious();
  void SelectNext();
  void Select(int index);
  void ClampSelection();
  // Opens the board on this screen, or refreshes it.
  void ShowScreen();

  const std::vector<ReqDoc>& requests() const { return requests_; }
  const std::vector<ReqDoc>& bumped() const { return bumped_; }
  int selected() const { return selected_; }

  // The board's choices, within their ranges.
  int Columns() const;
  int FontChoice() const;
  bool FollowsTableState() const { return settings.GetInt("TABLESTATE") != 0; }

 private:
  void ReceiveRequest(ByteSpan bytes);
  void ReceiveProductionEnd(ByteSpan bytes);
  void NotifyProductionEnd(const ReqDoc& request, int sign) const;

  std::vector<ReqDoc> bumped_;
  std::vector<ReqDoc> requests_;
  int selected_ = 0;
  Ticks last_tick_ = 0;
  Seconds last_second_ = 0;
};

// Whether a document closed the process: its table is closed.
bool IsProcessClosed(int process);

// The settings dialog and the defaults of a new instance.
void RequestScreenDialog(DriverInfo& info);
void RequestScreenDefaults(DriverInfo& info);

// Prints the "END PRODUCTION" notice of the request on the printer, laid out from the request
// layout `document_code` and its template.
void PrintProductionEndNotice(const ReqDoc& request, int document_code, int printer);

// The board: one full-screen window that shows one Request Screen at a time.
bool IsRequestScreenOpen();
// Opens the board of the first Request Screen that runs on this terminal; nothing when none does.
void OpenRequestScreenBoard();
// True when the site configures a Request Screen, on any terminal.
bool HasRequestScreenDevice();
