/*
 * Shows the screen to remote viewers over RFB and passes their keys and pointer back. The
 * listening task makes a VncClient for an accepted socket, and two scheduler tasks drive it:
 * Receive gathers bytes and lets Process step through version, password, initialisation and
 * messages, while SendStep turns dirty cells into rectangles and sends the queue. Repaints only
 * mark cells, so pixels are read from the frame when a rectangle is made. One Server object holds
 * everything, and clients refer to its settings, so they must be gone before a restart reads those
 * anew.
 */
#include "interfaces/vnc_server.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/compression.h"
#include "core/digest.h"
#include "core/log.h"
#include "core/login_throttle.h"
#include "core/peer_log.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/tcp_socket.h"
#include "interfaces/vnc_authentication.h"
#include "interfaces/vnc_key_map.h"
#include "interfaces/vnc_pixel_format.h"
#include "platform/socket.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"

namespace {

// VNCServer values from 1 to this one ask for an automatic port; larger ones are the port itself.
constexpr int kHighestAutomaticSetting = 1024;
constexpr int kFirstAutomaticPort = 5900;
constexpr std::string_view kVersion = "RFB 003.003\n";
constexpr std::size_t kVersionSize = 12;
// The length counts the zero byte after the name, as viewers in use expect.
constexpr std::string_view kServerName{"Gastrel VNC server\0", 19};
constexpr std::string_view kNoPasswordReason = "The remote screen has no password set.";
constexpr int kSendPeriodMs = 20;
constexpr std::size_t kReceiveChunk = 512;
constexpr std::size_t kReceiveBufferSize = 65536;
constexpr int kMaxRectangles = 64;
constexpr int kMapSide = 80;
constexpr int kLeastRows = 1;
// A refused viewer that takes nothing is not waited for longer.
constexpr int kClosingLimitMs = 5000;
// Viewers at once; each one must have logged in within a minute. What a viewer holds is bounded by
// the buffers above.
constexpr TcpLimits kVncLimits = {.connections = 8,
                                  .connection_bytes = kReceiveBufferSize,
                                  .total_bytes = 8 * kReceiveBufferSize,
                                  .request_patience = 60 * kTicksPerSecond};

enum class Security : std::uint32_t { kFailed = 0, kNone = 1, kVncAuthentication = 2 };
enum class AuthResult : std::uint32_t { kOk = 0, kFailed = 1 };

enum class Encoding : std::int32_t { kRaw = 0, kZlib = 6 };

enum class ClientMessage : std::uint8_t {
  kSetPixelFormat = 0,
  kFixColourMapEntries = 1,
  kSetEncodings = 2,
  kFramebufferUpdateRequest = 3,
  kKeyEvent = 4,
  kPointerEvent = 5,
  kClientCutText = 6,
};
constexpr std::uint8_t kFramebufferUpdate = 0;
constexpr std::uint8_t kBell = 2;

// The order of a connection's life. The first three states each wait for one fixed-size item from
// the viewer; kReady and kUpdateRequested both take ordinary messages and differ in whether
// rectangles may be produced.
enum class State {
  kVersion,
  kAuthentication,
  kInitialisation,
  kReady,
  kUpdateRequested,
  kClosing,  // Only what is queued is still sent.
};

// A cell goes from clean to dirty when marked, to chosen when a rectangle of the batch covers it,
// and back to clean once that rectangle has been queued.
enum class Cell : std::uint8_t { kClean = 0, kDirty = 1, kChosen = 2 };

struct Settings {
  int compression = 5;
  int window_bits = 14;
  int network_buffer = 32768;
  int raw_buffer = 262144;
  bool wait_update_request = false;
  std::string password;

  // How many unsent bytes stop further rectangles from being produced: half the socket's send
  // buffer, at most 16384. The default buffer of 32768 gives exactly 16384.
  std::size_t threshold() const {
    return static_cast<std::size_t>(std::min(network_buffer / 2, 16384));
  }
};

// A setting that reads as 0 takes the fallback, so a 0 cannot be asked for: VNCCOMPRESSION=0 still
// compresses at level 5.
int SettingOr(std::string_view key, int fallback) {
  const int value = ProgramSettings.GetInt(key);
  return value != 0 ? value : fallback;
}

Settings ReadSettings() {
  Settings settings;
  settings.compression = SettingOr("VNCCOMPRESSION", settings.compression);
  settings.window_bits = SettingOr("VNCWINDOW", settings.window_bits);
  // At least 2, so that threshold() is at least 1. With a threshold of 0 the loop in SendStep
  // would never run and no rectangle would be made.
  settings.network_buffer = std::max(2, SettingOr("VNCNetworkBufferSize", settings.network_buffer));
  const int raw_default = ProgramSettings.GetInt("LOWMEMORY") ? 65536 : settings.raw_buffer;
  settings.raw_buffer = std::max(1, SettingOr("VNCRawImageBufferSize", raw_default));
  settings.wait_update_request = ProgramSettings.GetInt("VNCWaitUpdateRequest") != 0;
  settings.password = ProgramSettings.GetString("VNCPassword");
  return settings;
}

// The protocol's fields are big-endian.
ByteReader Reader(ByteSpan message) { return ByteReader(message, ByteOrder::kBigEndian); }
ByteWriter Writer() { return ByteWriter(ByteOrder::kBigEndian); }

// One viewer's connection. It may close itself in the middle of its own task, so Close only
// releases what it holds and sets closed_; the object stays in the server's list until the sweep,
// and the calls that reach it from outside check closed_ first.
class VncClient {
 public:
  VncClient(platform::Socket socket, const Settings& settings);
  // The tasks and the allowance capture this, so the object must stay at one address.
  VncClient(const VncClient&) = delete;
  VncClient& operator=(const VncClient&) = delete;
  ~VncClient();

  int handle() const { return socket_.descriptor(); }
  bool closed() const { return closed_; }
  void MarkCells(CellRect cells);
  void RingBell();

 private:
  // Both answer whether anything was done.
  bool Receive();
  bool SendStep();
  // False when the connection is to be closed.
  bool Process();
  // The size of the message that begins the buffer once it is whole; 0 while more is needed.
  std::optional<std::size_t> MessageSize(ByteSpan bytes) const;
  bool HandleMessage(ByteSpan message);
  bool SetPixelFormat(ByteSpan message);
  void SetEncodings(ByteSpan message);
  void UpdateRequest(ByteSpan message);
  void KeyEvent(ByteSpan message);
  void PointerEvent(ByteSpan message);

  void Queue(ByteSpan bytes);
  void QueueVersionAnswer();
  void QueueServerInit();
  // Sends what is queued and then closes.
  void Refuse();
  void Close();
  void WakeSending();

  // Stored column by column, with no bounds check: callers first limit both coordinates to the
  // grid and to kMapSide.
  Cell& CellAt(int column, int row) { return cells_[column * kMapSide + row]; }
  bool ChooseBatch();
  // One rectangle of the open update, or of a new one. False when nothing was chosen.
  bool ProduceRectangle();

  // Refers to the server's settings, which must outlive the client and not be replaced while it
  // exists.
  const Settings& settings_;
  platform::Socket socket_;
  platform::IpAddress from_;
  State state_ = State::kVersion;
  // The random bytes sent to this viewer, kept until its response is compared with them.
  Bytes challenge_;
  std::unique_ptr<Deflater> deflater_;
  bool zlib_ = false;
  RfbPixelFormat server_format_;
  PixelTranslation translation_;
  bool bell_pending_ = false;
  // The number of cells that are not clean, dirty and chosen together. It tells SendStep without a
  // scan of the map whether there is something to produce.
  int dirty_count_ = 0;
  std::array<Cell, kMapSide * kMapSide> cells_{};
  // The rectangles announced in the open update's header; next_rectangle_ is the next one to
  // produce. An empty batch means that no update is open.
  std::vector<CellRect> batch_;
  std::size_t next_rectangle_ = 0;
  Bytes received_;
  // Bytes of a cut text still to arrive. While it is above 0, received_ is empty, so Receive can
  // drop them from the front of the new data.
  std::size_t cut_text_left_ = 0;
  Bytes out_;
  // How much of out_ has gone to the socket. The sent bytes stay in place until the whole buffer
  // is out, and then both start again from zero.
  std::size_t sent_ = 0;
  std::int64_t closing_deadline_ms_ = 0;
  // While its address guesses passwords, nothing is sent before this moment.
  std::int64_t hold_until_ms_ = 0;
  bool closed_ = false;
  std::unique_ptr<TcpAllowance> allowance_;
  SchedulerTask send_task_;
  SchedulerTask receive_task_;
};

struct Server {
  bool running = false;
  Settings settings;
  platform::Socket listener;
  SchedulerTask listen_task;
  std::unique_ptr<TcpBudget> budget;
  LoginThrottle throttle{"Remote screen", LogClass::kVnc};
  std::vector<std::unique_ptr<VncClient>> clients;
  // Shared by all clients, so that a stalled connection logs one line and not one at each attempt;
  // the next successful send rearms it.
  bool send_failed = false;
  std::unique_ptr<ScreenObserver> observer;
};

// Allocated once and never freed, so its destructor does not run at program end.
Server& TheServer() {
  static Server& server = *new Server;
  return server;
}

// Removes the connections that have closed; never from inside one of their own tasks.
void SweepClients() {
  static SchedulerTask sweeper;
  // Assigning anew replaces a sweep that is still pending, and one run covers every client closed
  // by then. Erasing a closed client calls Close again, which returns at once, so the sweep does
  // not schedule itself once more.
  sweeper = SchedulerTask(
      "VNC client cleanup",
      [] {
        std::erase_if(TheServer().clients, [](const auto& client) { return client->closed(); });
        sweeper.Remove();
        return true;
      },
      TaskFlag::kUrgent, 1);
}

// Carries screen events to the clients. A beep queues a bell for each and repaints nothing. A mode
// change drops them all, because the size and pixel format they were told at the start would no
// longer hold.
class FollowScreen final : public ScreenObserver {
 public:
  void OnRepainted(CellRect cells) override { VncMarkDirtyRect(cells); }
  void OnBeep() override { VncRefreshAllClients(); }
  void OnModeChanging() override { VncDisconnectAllClients(); }
};

VncClient::VncClient(platform::Socket socket, const Settings& settings)
    : settings_(settings),
      socket_(std::move(socket)),
      from_(RemoteAddress(socket_)),
      server_format_(ServerPixelFormat(FrameBitmap().bytes_per_pixel())),
      translation_(FrameBitmap().bytes_per_pixel()) {
  socket_.SetNoDelay(true);
  socket_.SetSendBufferSize(settings_.network_buffer);
  const int descriptor = socket_.descriptor();
  // A viewer that has not logged in within its patience goes.
  allowance_ = std::make_unique<TcpAllowance>(*TheServer().budget, RemoteAddress(socket_),
                                              [this] { Close(); });
  send_task_ = SchedulerTask(
      "VNC client send data", [this] { return SendStep(); }, TaskFlag::kUrgent);
  receive_task_ = SchedulerTask(
      "VNC client data process", [this] { return Receive(); }, TaskFlag::kUrgent);
  // From here on, arriving data runs Receive.
  receive_task_.AttachSocket(descriptor);
  // The whole grid starts dirty, so the first update carries the full screen even if the viewer
  // asks for an incremental one.
  MarkCells(WholeGrid());
  Queue(AsBytes(kVersion));
  // A 1-byte frame holds palette indexes, which no viewer can take as they are.
  if (FrameBitmap().bytes_per_pixel() == 1) translation_ = PixelTranslation(1, server_format_);
}

VncClient::~VncClient() { Close(); }

void VncClient::Close() {
  if (closed_) return;
  // Set before anything is released, so that a nested call, or the later one from the destructor,
  // returns at once. The log line comes before the socket is reset because it still needs the
  // handle, and the receive task goes before the socket whose descriptor it is attached to.
  closed_ = true;
  LogFromPeer(LogClass::kVnc, 1, "Client disconnect", from_, "Client disconnect. Handle: %d",
              handle());
  send_task_.Remove();
  receive_task_.Remove();
  socket_ = {};
  deflater_.reset();
  // Its place is free at once, for the newcomer that it may have made room for.
  allowance_.reset();
  SweepClients();
}

void VncClient::Queue(ByteSpan bytes) {
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  WakeSending();
}

void VncClient::WakeSending() {
  if (send_task_) send_task_.SetPeriod(kSendPeriodMs);
}

// Reading stops here and SendStep closes once the queue is empty. The time limit starts after any
// hold on the answer: at 10000 ms with a hold until 12000, the deadline is 17000.
void VncClient::Refuse() {
  state_ = State::kClosing;
  closing_deadline_ms_ = std::max(MillisecondClock(), hold_until_ms_) + kClosingLimitMs;
  receive_task_.Remove();
  WakeSending();
}

void VncClient::MarkCells(CellRect cells) {
  if (closed_) return;
  // Clamping the corner moves it without shrinking the size, so a rectangle that starts left of or
  // above the grid may mark more cells than it covers, never fewer. The intersection then keeps
  // CellAt within its array.
  cells.x = std::max(cells.x, 0);
  cells.y = std::max(cells.y, 0);
  cells =
      cells.Intersection({0, 0, std::min(GridColumns(), kMapSide), std::min(GridRows(), kMapSide)});
  if (cells.empty()) return;
  for (int column = cells.x; column < cells.right(); ++column) {
    for (int row = cells.y; row < cells.bottom(); ++row) {
      Cell& cell = CellAt(column, row);
      // Only a clean cell is counted, which keeps dirty_count_ exact when marks overlap. A chosen
      // cell needs no new mark: its rectangle is still to be made and will read the pixels as they
      // are then.
      if (cell == Cell::kClean) {
        cell = Cell::kDirty;
        ++dirty_count_;
      }
    }
  }
  WakeSending();
}

void VncClient::RingBell() {
  if (closed_) return;
  bell_pending_ = true;
  WakeSending();
}

bool VncClient::Receive() {
  std::array<std::uint8_t, kReceiveChunk> chunk;
  const platform::Transfer transfer = socket_.Receive(chunk);
  if (transfer.status == platform::TransferStatus::kWouldBlock) return false;
  // A finished transfer of 0 bytes means that the viewer has closed its side.
  if (transfer.broken() || transfer.count == 0) {
    Close();
    return true;
  }
  LogMessage(LogClass::kVnc, 4, "data received: handle %d, len %d", handle(), transfer.count);
  ByteSpan data(chunk.data(), transfer.count);
  // A long cut text is passed over as it arrives, and never held.
  const std::size_t skipped = std::min(cut_text_left_, data.size());
  cut_text_left_ -= skipped;
  data = data.subspan(skipped);
  received_.insert(received_.end(), data.begin(), data.end());
  if (!Process()) {
    Refuse();
  } else if (received_.size() > kReceiveBufferSize) {
    LogMessage(LogClass::kVnc, 1, "error: client sent a message too long");
    Close();
  }
  return true;
}

// Takes as many whole items from received_ as it holds, one step of the state machine per turn,
// and erases them together at the end. An item that is not yet complete breaks the loop with keep
// still true and is looked at again when more bytes come. Where Refuse has been called already,
// keep also stays true, so Receive does not refuse a second time.
bool VncClient::Process() {
  std::size_t used = 0;
  const auto consume = [&](std::size_t count) { used += count; };
  bool keep = true;
  while (keep && used < received_.size() && state_ != State::kClosing) {
    const ByteSpan rest(received_.data() + used, received_.size() - used);
    if (state_ == State::kVersion) {
      if (rest.size() < kVersionSize) break;
      // Only the first four bytes are checked; the version number is ignored, and the exchange
      // goes on as 3.3, the version announced.
      if (AsText(rest.first(4)) != "RFB ") {
        LogFromPeer(LogClass::kVnc, 1, "invalid protocol", from_,
                    "invalid protocol: expected client version");
        keep = false;
        break;
      }
      consume(kVersionSize);
      // A viewer that speaks is no silent one: those make room first.
      allowance_->Spoke();
      QueueVersionAnswer();
      if (state_ == State::kClosing) break;
    } else if (state_ == State::kAuthentication) {
      if (rest.size() < kVncChallengeSize) break;
      const bool passed =
          VncResponseMatches(settings_.password, challenge_, rest.first(kVncChallengeSize));
      consume(kVncChallengeSize);
      // After a few wrong passwords from its address, the answer waits.
      if (const std::optional<platform::Endpoint> remote = socket_.RemoteEndpoint()) {
        LoginThrottle& throttle = TheServer().throttle;
        // Asked before this attempt is recorded, and for right and wrong passwords alike, so a
        // correct one from a held address waits as well. SendStep keeps the queued result back
        // until then.
        hold_until_ms_ = throttle.AnswerAt(remote->address);
        if (passed) {
          throttle.Passed(remote->address);
        } else {
          throttle.Failed(remote->address);
        }
      }
      // A viewer that has logged in may watch for as long as it likes.
      if (passed) allowance_->KeepOpen();
      Queue(Writer()
                .U32(static_cast<std::uint32_t>(passed ? AuthResult::kOk : AuthResult::kFailed))
                .bytes());
      if (!passed) {
        LogFromPeer(LogClass::kVnc, 1, "authentication failed", from_,
                    "authentication failed: handle %d", handle());
        Refuse();
        break;
      }
      state_ = State::kInitialisation;
    } else if (state_ == State::kInitialisation) {
      consume(1);  // Whether the desktop is shared: it always is.
      QueueServerInit();
      // Drawing data is not sent yet: the first update request moves the state on.
      state_ = State::kReady;
    } else {
      const std::optional<std::size_t> size = MessageSize(rest);
      if (!size) {
        keep = false;
        break;
      }
      if (*size == 0) break;
      if (rest[0] == static_cast<std::uint8_t>(ClientMessage::kClientCutText)) {
        // The text itself is skipped; only its header has to be whole.
        ByteReader header = Reader(rest);
        // MessageSize has made sure of the 8 header bytes, so the subtraction below cannot wrap.
        // With a text of 1000 bytes of which 200 are here, 208 are consumed and 800 are left for
        // Receive to drop.
        header.Skip(4);
        const std::size_t length = header.U32();
        const std::size_t here = std::min(length, rest.size() - 8);
        consume(8 + here);
        cut_text_left_ = length - here;
        continue;
      }
      keep = HandleMessage(rest.first(*size));
      consume(*size);
    }
  }
  // The spans handed to the handlers point into received_, so nothing may be erased before the
  // loop has ended.
  received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(used));
  return keep;
}

// Picks the security type for the viewer. Without a password set there is no unprotected access:
// the viewer gets the reason as text and is refused. Otherwise the challenge follows the type
// directly, and the next bytes expected are its response.
void VncClient::QueueVersionAnswer() {
  ByteWriter answer = Writer();
  if (settings_.password.empty()) {
    answer.U32(static_cast<std::uint32_t>(Security::kFailed)).Block(AsBytes(kNoPasswordReason));
    Queue(answer.bytes());
    LogMessage(LogClass::kVnc, 1, "connection refused: no VNCPassword is set");
    return Refuse();
  }
  challenge_ = RandomBytes(kVncChallengeSize);
  answer.U32(static_cast<std::uint32_t>(Security::kVncAuthentication)).Append(challenge_);
  Queue(answer.bytes());
  state_ = State::kAuthentication;
}

// Announces the frame's size, its own pixel format and the server's name. The viewer may go on
// with that format or ask for another through SetPixelFormat.
void VncClient::QueueServerInit() {
  ByteWriter init = Writer();
  init.U16(static_cast<std::uint16_t>(FrameBitmap().width()))
      .U16(static_cast<std::uint16_t>(FrameBitmap().height()));
  server_format_.Write(init);
  init.Block(AsBytes(kServerName));
  Queue(init.bytes());
}

std::optional<std::size_t> VncClient::MessageSize(ByteSpan bytes) const {
  const auto need = [&](std::size_t size) -> std::size_t {
    return bytes.size() >= size ? size : 0;
  };
  switch (static_cast<ClientMessage>(bytes[0])) {
    case ClientMessage::kSetPixelFormat: return need(20);
    case ClientMessage::kSetEncodings: {
      ByteReader header = Reader(bytes);
      header.Skip(2);
      // The size depends on the count in the header, so fewer than 4 bytes give 0, more needed.
      // Three encodings make 4 + 4 * 3 = 16 bytes. The largest count would make 262144, far above
      // the receive limit, and ends the connection.
      const std::size_t count = header.U16();
      return header.ok() ? need(4 + 4 * count) : 0;
    }
    case ClientMessage::kFramebufferUpdateRequest: return need(10);
    case ClientMessage::kKeyEvent: return need(8);
    case ClientMessage::kPointerEvent: return need(6);
    case ClientMessage::kClientCutText: return need(8);
    // No size is known for this message or for an unknown type, so the start of the next one could
    // not be found; the connection has to end.
    case ClientMessage::kFixColourMapEntries:
      LogMessage(LogClass::kVnc, 1, "error: color maps not supported");
      return std::nullopt;
    default:
      LogMessage(LogClass::kVnc, 1, "error: client sent an unknown message");
      return std::nullopt;
  }
}

bool VncClient::HandleMessage(ByteSpan message) {
  switch (static_cast<ClientMessage>(message[0])) {
    case ClientMessage::kSetPixelFormat: return SetPixelFormat(message);
    case ClientMessage::kSetEncodings: SetEncodings(message); return true;
    case ClientMessage::kFramebufferUpdateRequest: UpdateRequest(message); return true;
    case ClientMessage::kKeyEvent: KeyEvent(message); return true;
    case ClientMessage::kPointerEvent: PointerEvent(message); return true;
    default: return true;
  }
}

// Checks the format the viewer asks for and sets up the translation for the rectangles made from
// now on. False makes Process stop and the connection end after what is queued.
bool VncClient::SetPixelFormat(ByteSpan message) {
  ByteReader reader = Reader(message);
  reader.Skip(4);
  const RfbPixelFormat viewer = RfbPixelFormat::Read(reader);
  const int bytes = viewer.bytes_per_pixel();
  // Table values have 32 bits, hence at most 4 bytes per pixel; 0 bytes would leave nothing to
  // send.
  if (viewer.depth % 8 != 0 || viewer.bits_per_pixel % 8 != 0 || bytes < 1 || bytes > 4) {
    LogMessage(LogClass::kVnc, 1,
               "error: can't handle depth that are not 8 bit multiples (client requested %d bpp)",
               viewer.depth);
    return false;
  }
  if (!viewer.true_colour) {
    LogMessage(LogClass::kVnc, 1, "error: server only supports true color encodings");
    return false;
  }
  // TranslateRow writes the low byte first, so the big-endian flag is accepted only with depth 8.
  if (viewer.big_endian && viewer.depth != 8) {
    LogMessage(LogClass::kVnc, 1, "error: big endian colors not supported");
    return false;
  }
  // Both with their depths in whole bytes, judged against the server's own format each time.
  RfbPixelFormat server = server_format_;
  RfbPixelFormat client = viewer;
  server.depth /= 8;
  client.depth /= 8;
  const int frame_bytes = FrameBitmap().bytes_per_pixel();
  // The comparison takes in every field, flags and padding too; a viewer that differs in any of
  // them goes through the table.
  if (server == client && frame_bytes != 1) {
    LogMessage(LogClass::kVnc, 2, "optimized encoding used: server and client color depths match");
    translation_ = PixelTranslation(frame_bytes);
    return true;
  }
  if (IsLogging(LogClass::kVnc, 2)) {
    LogLine(LogClass::kVnc, 2,
            "server and client encodings don't match, must do slow translation:");
    LogLine(LogClass::kVnc, 2, "            server, client");
    const auto row = [](std::string_view format, int a, int b) {
      LogLine(LogClass::kVnc, 2, Format(format, a, b));
    };
    row("  bpp:       %4d     %4d", server.bits_per_pixel, client.bits_per_pixel);
    row("  depth:     %4d     %4d", server.depth, client.depth);
    row("  redmax:    %4d     %4d", server.red_max, client.red_max);
    row("  greenmax:  %4d     %4d", server.green_max, client.green_max);
    row("  bluemax:   %4d     %4d", server.blue_max, client.blue_max);
    row("  redshift:   %3d      %3d", server.red_shift, client.red_shift);
    row("  greenshift: %3d      %3d", server.green_shift, client.green_shift);
    row("  blueshift:  %3d      %3d", server.blue_shift, client.blue_shift);
  }
  translation_ = PixelTranslation(frame_bytes, viewer);
  return true;
}

void VncClient::SetEncodings(ByteSpan message) {
  ByteReader reader = Reader(message);
  reader.Skip(2);
  const std::size_t count = reader.U16();
  // The viewer's order of preference plays no part: raw is used until zlib is named, and other
  // encodings are only logged.
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t encoding = reader.I32();
    LogMessage(LogClass::kVnc, 3, "client encodings supported: %d", encoding);
    // One deflate stream for the connection's life: the viewer keeps one inflate stream.
    if (encoding == static_cast<std::int32_t>(Encoding::kZlib) && !deflater_) {
      zlib_ = true;
      deflater_ = std::make_unique<Deflater>(DeflateFormat::kZlib, settings_.compression,
                                             settings_.window_bits);
    }
  }
}

void VncClient::UpdateRequest(ByteSpan message) {
  ByteReader reader = Reader(message);
  reader.Skip(1);
  const bool incremental = reader.U8() != 0;
  // A full request marks its area dirty even if nothing has changed there; an incremental one
  // relies on the marks already set.
  if (!incremental) {
    const int x = reader.U16();
    const int y = reader.U16();
    const int width = reader.U16();
    const int height = reader.U16();
    const int cw = ScreenCellWidth();
    const int ch = ScreenCellHeight();
    // Pixels to cells, rounded outward so that partly covered cells are included. With cells 8
    // wide, x = 10 and width = 20 give (10 + 20 + 6) / 8 - 10 / 8 + 1 = 4 columns, 1 to 4.
    // MarkCells cuts off what lies beyond the grid.
    MarkCells({x / cw, y / ch, (x + width + cw - 2) / cw - x / cw + 1,
               (y + height + ch - 2) / ch - y / ch + 1});
  }
  LogMessage(LogClass::kVnc, 4, "received update req: incremental %d", incremental ? 1 : 0);
  state_ = State::kUpdateRequested;
  WakeSending();
}

void VncClient::KeyEvent(ByteSpan message) {
  ByteReader reader = Reader(message);
  reader.Skip(1);
  const bool pressed = reader.U8() != 0;
  reader.Skip(2);
  // Never the key itself: it may be part of a password.
  LogMessage(LogClass::kVnc, 4, "received key event: %s", pressed ? "press" : "release");
  const KeyCode key = KeysymToKeyNumber(reader.U32());
  // A keysym without a key on the keyboard gives 0 and is dropped.
  if (key != 0) QueueKeyNumber(key, pressed);
}

void VncClient::PointerEvent(ByteSpan message) {
  ByteReader reader = Reader(message);
  reader.Skip(1);
  // The byte is a mask of buttons, so any button counts as pressed.
  const bool pressed = reader.U8() != 0;
  const int x = reader.U16();
  const int y = reader.U16();
  PostPointerEvent({x, y}, pressed);
}

// Covers dirty cells with up to 64 rectangles that do not overlap. Each starts at the first dirty
// cell in reading order, grows right as far as cells are dirty, then down while the full width is
// dirty. If row 0 is dirty in columns 0 to 9 and row 1 in 0 to 4, the result is a 10 by 1 and a 5
// by 1 rectangle.
bool VncClient::ChooseBatch() {
  batch_.clear();
  next_rectangle_ = 0;
  const int columns = std::min(GridColumns(), kMapSide);
  const int rows = std::min(GridRows(), kMapSide);
  // A rectangle is added while up to a threshold of bytes may still be unsent, so that share is
  // taken off: by default 262144 - 16384 = 245760.
  const std::size_t room = settings_.raw_buffer > static_cast<int>(settings_.threshold())
                               ? settings_.raw_buffer - settings_.threshold()
                               : 0;
  while (static_cast<int>(batch_.size()) < kMaxRectangles) {
    std::optional<CellPoint> first;
    for (int row = 0; row < rows && !first; ++row) {
      for (int column = 0; column < columns && !first; ++column) {
        if (CellAt(column, row) == Cell::kDirty) first = CellPoint{column, row};
      }
    }
    if (!first) break;
    CellRect area = {first->x, first->y, 1, 1};
    while (area.right() < columns && CellAt(area.right(), area.y) == Cell::kDirty) ++area.width;
    const auto row_dirty = [&](int row) {
      for (int column = area.x; column < area.right(); ++column) {
        if (CellAt(column, row) != Cell::kDirty) return false;
      }
      return true;
    };
    while (area.bottom() < rows && row_dirty(area.bottom())) ++area.height;
    const std::size_t row_bytes = static_cast<std::size_t>(area.width) * ScreenCellWidth() *
                                  ScreenCellHeight() * translation_.viewer_bytes_per_pixel();
    // At 80 columns of 8 by 16 pixel cells and 4 bytes per pixel, a row of cells takes 40960
    // bytes, so 6 rows fit by default. One row is kept even if it exceeds the room, or the batch
    // would not advance. Rows cut off stay dirty for another rectangle.
    if (row_bytes * area.height > room) {
      area.height = std::max<int>(kLeastRows, static_cast<int>(room / row_bytes));
    }
    // Marking them chosen keeps the next search from finding the same cells again.
    for (int column = area.x; column < area.right(); ++column) {
      for (int row = area.y; row < area.bottom(); ++row) CellAt(column, row) = Cell::kChosen;
    }
    batch_.push_back(area);
  }
  return !batch_.empty();
}

bool VncClient::ProduceRectangle() {
  if (next_rectangle_ >= batch_.size()) {
    if (!ChooseBatch()) return false;
    // The header states the number of rectangles before any is made, so the whole batch must
    // follow before another message may begin.
    const Bytes header = Writer()
                             .U8(kFramebufferUpdate)
                             .U8(0)  // Padding.
                             .U16(static_cast<std::uint16_t>(batch_.size()))
                             .Take();
    out_.insert(out_.end(), header.begin(), header.end());
    LogMessage(LogClass::kVnc, 4, "  sending update: %d rectangles", batch_.size());
  }
  // A copy, because the batch may be cleared just below.
  const CellRect cells = batch_[next_rectangle_];
  LogMessage(LogClass::kVnc, 4, "    rect %d: left %d,top %d,width %d,height %d", next_rectangle_,
             cells.x, cells.y, cells.width, cells.height);
  if (++next_rectangle_ == batch_.size()) {
    batch_.clear();
    next_rectangle_ = 0;
    // With this setting each update needs its own request. Without it the state stays at
    // kUpdateRequested after the first request, and later changes are sent unasked.
    if (settings_.wait_update_request) state_ = State::kReady;
  }

  const PixelRect pixels = CellsToPixels(cells);
  ByteWriter header = Writer();
  header.U16(static_cast<std::uint16_t>(pixels.x))
      .U16(static_cast<std::uint16_t>(pixels.y))
      .U16(static_cast<std::uint16_t>(pixels.width))
      .U16(static_cast<std::uint16_t>(pixels.height))
      .I32(static_cast<std::int32_t>(zlib_ ? Encoding::kZlib : Encoding::kRaw));
  const gtrl_bitmap& frame = FrameBitmap();
  // The compressed length goes before the data, so the rows are packed first and the header is
  // queued after. Raw pixels need no length, since the viewer knows it from the size and format,
  // and go straight into out_.
  if (zlib_) {
    Bytes packed;
    Bytes row;
    for (int y = 0; y < pixels.height; ++y) {
      row.clear();
      translation_.TranslateRow(
          frame.Row(pixels.y + y)
              .subspan(static_cast<std::size_t>(pixels.x) * frame.bytes_per_pixel()),
          pixels.width, row);
      const bool last = y + 1 == pixels.height;
      // The flush on the last row brings out all of the rectangle's data, so the viewer can decode
      // it without waiting for the next one.
      const Bytes part =
          deflater_->Compress(row, last ? Deflater::Flush::kFull : Deflater::Flush::kNone);
      packed.insert(packed.end(), part.begin(), part.end());
    }
    header.Block(packed);
    out_.insert(out_.end(), header.bytes().begin(), header.bytes().end());
  } else {
    out_.insert(out_.end(), header.bytes().begin(), header.bytes().end());
    for (int y = 0; y < pixels.height; ++y) {
      translation_.TranslateRow(
          frame.Row(pixels.y + y)
              .subspan(static_cast<std::size_t>(pixels.x) * frame.bytes_per_pixel()),
          pixels.width, out_);
    }
  }
  for (int column = cells.x; column < cells.right(); ++column) {
    for (int row = cells.y; row < cells.bottom(); ++row) CellAt(column, row) = Cell::kClean;
  }
  // The rectangle's cells were all chosen, and so counted, which makes its area the right amount
  // to take off.
  dirty_count_ = std::max(0, dirty_count_ - cells.width * cells.height);
  return true;
}

// One turn of sending: produce rectangles until a threshold of bytes is waiting, add a pending
// bell, then offer the queue to the socket once. True means that something was done; a socket that
// takes nothing is tried again in a later turn.
bool VncClient::SendStep() {
  if (closed_) return false;
  if (MillisecondClock() < hold_until_ms_) return false;
  while (state_ == State::kUpdateRequested && dirty_count_ > 0 &&
         out_.size() - sent_ < settings_.threshold()) {
    LogMessage(LogClass::kVnc, 4, "producing data");
    // The count said there was work but the map has no dirty cell, so the count is reset to keep
    // the loop from being entered for nothing.
    if (!ProduceRectangle()) {
      dirty_count_ = 0;
      break;
    }
    LogMessage(LogClass::kVnc, 4, "data produced");
  }
  // A bell waits for the end of an open update, where its byte would be taken for part of the next
  // rectangle.
  if (bell_pending_ && batch_.empty() && state_ != State::kClosing) {
    out_.push_back(kBell);
    bell_pending_ = false;
  }
  if (sent_ == out_.size()) {
    if (state_ == State::kClosing) {
      Close();
      return true;
    }
    // With nothing to send the regular period is dropped; WakeSending sets it again when there is
    // new work.
    send_task_.SetPeriod(0);
    return false;
  }
  if (sent_ > out_.size()) FatalError("internal error: vnc buffer underrun");
  const platform::Transfer transfer =
      socket_.Send(ByteSpan(out_.data() + sent_, out_.size() - sent_));
  Server& server = TheServer();
  if (transfer.status == platform::TransferStatus::kDone && transfer.count > 0) {
    server.send_failed = false;
    LogMessage(LogClass::kVnc, 4, "data sent: handle %d, len: req %d, sent %d", handle(),
               out_.size() - sent_, transfer.count);
    sent_ += transfer.count;
    if (sent_ == out_.size()) {
      out_.clear();
      sent_ = 0;
      if (state_ == State::kClosing) Close();
    }
    return true;
  }
  if (transfer.broken()) {
    Close();
    return true;
  }
  if (!server.send_failed) {
    server.send_failed = true;
    LogMessage(LogClass::kVnc, 4, "data could not be sent: handle %d, len: req %d, sent %d",
               handle(), out_.size() - sent_, 0);
  }
  // The limit is looked at only when the socket took nothing, so a refused viewer that still reads
  // gets the whole queue.
  if (state_ == State::kClosing && MillisecondClock() > closing_deadline_ms_) Close();
  return false;
}

bool AcceptClient() {
  Server& server = TheServer();
  // Checked before a client is built, because the formats and the translation table are defined
  // for 1 to 4 bytes.
  const int frame_bytes = FrameBitmap().bytes_per_pixel();
  if (frame_bytes < 1 || frame_bytes > 4) {
    FatalError("Gastrel is running in a color depth not supported by the VNC server");
  }
  platform::Socket socket = server.listener.Accept();
  if (!socket) return false;
  // Taken from the queue and closed, so that the listener does not stay ready for nothing.
  if (!server.budget->MayAccept()) return true;
  LogFromPeer(LogClass::kVnc, 1, "Client connect", RemoteAddress(socket),
              "Client connect. Handle: %d", socket.descriptor());
  server.clients.push_back(std::make_unique<VncClient>(std::move(socket), server.settings));
  return true;
}

}  // namespace

// The port to listen on, or 0 when the setting turns the server off. With POSTO at 3, a setting of
// 1 gives 5903, while a setting of 5950 is used as it is.
int VncPortFromSettings() {
  const int setting = ProgramSettings.GetInt("VNCServer");
  if (setting <= 0) return 0;
  return setting <= kHighestAutomaticSetting ? kFirstAutomaticPort + POSTO : setting;
}

// Does nothing when already running. The port is taken first, so a failure leaves settings, budget
// and throttle untouched. Settings are read here and not again, so a change takes effect at the
// next start, which also begins with a fresh throttle.
bool VncServerStart(int port) {
  Server& server = TheServer();
  if (server.running) return true;
  server.listener = platform::Socket::Listen({platform::kAnyAddress, port});
  if (!server.listener) {
    LogMessage(LogClass::kVnc, 1, "Error: port %d already in use", port);
    VncDisconnectAllClients();
    return false;
  }
  server.listener.SetNoDelay(true);
  LogMessage(LogClass::kVnc, 1, "Gastrel integrated VNC server started");
  server.settings = ReadSettings();
  server.budget = std::make_unique<TcpBudget>("Remote screen", kVncLimits);
  server.throttle = LoginThrottle("Remote screen", LogClass::kVnc);
  server.listen_task = SchedulerTask("VNC server listen", AcceptClient, TaskFlag::kUrgent);
  // Attached after the budget exists, since AcceptClient uses it for every connection.
  server.listen_task.AttachSocket(server.listener.descriptor());
  server.observer = std::make_unique<FollowScreen>();
  server.running = true;
  return true;
}

// New connections are cut off before the clients go, so none can join in between. With the clients
// gone, the next start may replace the settings and budget they used.
void VncServerStop() {
  Server& server = TheServer();
  if (!server.running) return;
  server.listen_task.Remove();
  server.listener = {};
  VncDisconnectAllClients();
  server.observer.reset();
  LogMessage(LogClass::kVnc, 1, "Gastrel integrated VNC server stopped");
  server.running = false;
}

int VncServerPort() {
  const Server& server = TheServer();
  return server.running ? server.listener.LocalEndpoint().port : 0;
}

void VncMarkDirtyRect(CellRect cells) {
  if (!TheServer().running) return;
  // MarkCells sets marks and wakes the send task but does not close, so the list stays unchanged
  // during the loop.
  for (const auto& client : TheServer().clients) client->MarkCells(cells);
}

void VncRefreshAllClients() {
  if (!TheServer().running) return;
  for (const auto& client : TheServer().clients) client->RingBell();
}

// Destroys the clients at once instead of leaving them to the sweep, so it must not be called from
// inside a client's own task. The destructors close the connections.
void VncDisconnectAllClients() { TheServer().clients.clear(); }

// Closed clients stay in the list until the sweep and are left out of the count.
int VncClientCount() {
  return static_cast<int>(std::ranges::count_if(
      TheServer().clients, [](const auto& client) { return !client->closed(); }));
}
