/*
 * Matches the bytes a driver sends against a queue of expected requests and answers each match
 * with its scripted reply. Every transport hands its input to Take(), which sends replies back
 * through the virtual Transmit(). On a fake line this happens inside the driver's own Write(), so
 * a reply is waiting when that returns. The TCP and pseudo-terminal peers read in scheduler tasks
 * instead, so their script advances only while the scheduler runs.
 */
#include "support/scripted_peer.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

ScriptedPeer& ScriptedPeer::Expect(std::string request) {
  steps_.push_back({std::move(request), {}});
  return *this;
}

// Repeated calls append to the same step's reply; before any step is queued, or once all are
// taken, the text is dropped.
ScriptedPeer& ScriptedPeer::Reply(std::string reply) {
  if (!steps_.empty()) steps_.back().reply += reply;
  return *this;
}

void ScriptedPeer::Send(std::string_view bytes) { Transmit(bytes); }

// The search offset points into the cleared text, so both are reset together; pending steps stay.
void ScriptedPeer::ClearReceived() {
  received_.clear();
  unmatched_from_ = 0;
}

// Searches the accumulated text, so a request may arrive in pieces, and unrelated bytes before it
// are skipped. With steps "A" and "B", receiving "xAB" matches A at 1, moves the offset to 2,
// finds B there and sends both replies in one call.
void ScriptedPeer::Take(std::string_view bytes) {
  received_ += bytes;
  while (!steps_.empty()) {
    const std::size_t at = received_.find(steps_.front().request, unmatched_from_);
    if (at == std::string::npos) return;
    unmatched_from_ = at + steps_.front().request.size();
    // Moved out first, because pop_front() destroys the step that holds it.
    const std::string reply = std::move(steps_.front().reply);
    steps_.pop_front();
    if (!reply.empty()) Transmit(reply);
  }
}

// The driver's end of a FakeLine.
class FakeLineEnd : public platform::PortLine {
 public:
  explicit FakeLineEnd(FakeLine& peer) : peer_(peer) {}

  std::optional<std::size_t> Write(std::span<const std::uint8_t> bytes) override {
    // Runs ahead of the plugged check, so a hook that unplugs the line makes this same write fail.
    if (peer_.on_write_) peer_.on_write_();
    if (!peer_.plugged_) return std::nullopt;
    // With a limit of 4, a write of 10 bytes returns 4 and the peer sees only those; the caller
    // has to offer the rest again.
    const std::size_t count = std::min(bytes.size(), peer_.write_limit_);
    peer_.Take({reinterpret_cast<const char*>(bytes.data()), count});
    return count;
  }

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    if (!peer_.plugged_) return std::nullopt;
    // An empty line gives 0, unlike the empty optional of an unplugged one; unread bytes keep
    // their order for the next read.
    const std::size_t count = std::min(buffer.size(), peer_.waiting_.size());
    std::copy_n(peer_.waiting_.begin(), count, buffer.begin());
    peer_.waiting_.erase(0, count);
    return count;
  }

  platform::ModemSignals Signals() const override { return peer_.signals_; }
  void SetControl(platform::ModemControl control, bool on) override {
    peer_.controls_[control] = on;
  }

 private:
  FakeLine& peer_;
};

// Empty until the driver has set this line at least once, which tells "never set" from "set to
// off".
std::optional<bool> FakeLine::control(platform::ModemControl control) const {
  const auto found = controls_.find(control);
  return found == controls_.end() ? std::nullopt : std::optional(found->second);
}

std::unique_ptr<platform::PortLine> FakeLine::Open() {
  if (!plugged_) return nullptr;
  // The end refers to this peer without owning it, so the peer must outlive it.
  return std::make_unique<FakeLineEnd>(*this);
}

FakePortIo::FakePortIo() { platform::ReplacePortIo(this); }

FakePortIo::~FakePortIo() { platform::ReplacePortIo(nullptr); }

std::unique_ptr<platform::PortLine> FakePortIo::OpenDevice(const std::string& path) {
  const auto line = lines_.find(path);
  return line == lines_.end() ? nullptr : line->second->Open();
}

std::uint8_t FakePortIo::InByte(std::uint16_t port) {
  const auto value = registers_.find(port);
  // A port the test has not set reads as all ones.
  return value == registers_.end() ? 0xff : value->second;
}

void FakePortIo::OutByte(std::uint16_t port, std::uint8_t value) {
  // Only recorded: a later InByte() of the same port does not see the value.
  writes_.emplace_back(port, value);
}

TcpPeer::TcpPeer(bool listening) {
  Listen();
  // Listening first makes the system assign a port, which port_ keeps for a later Listen().
  if (!listening) StopListening();
}

TcpPeer::~TcpPeer() = default;

void TcpPeer::Listen() {
  listener_ = platform::Socket::Listen({platform::kLoopbackAddress, port_});
  if (!listener_) return;
  port_ = listener_.LocalEndpoint().port;
  accept_task_ = SchedulerTask("Scripted peer accept", [this] {
    if (platform::Socket accepted = listener_.Accept()) {
      // A newer connection replaces the current one, and its read task the old task.
      connection_ = std::move(accepted);
      ++connections_;
      read_task_ = SchedulerTask("Scripted peer read", [this] { return Serve(); });
      read_task_.AttachSocket(connection_.descriptor());
      return true;
    }
    return false;
  });
  accept_task_.AttachSocket(listener_.descriptor());
}

void TcpPeer::StopListening() {
  // The task goes before the socket it watches; an accepted connection stays open.
  accept_task_.Remove();
  listener_ = platform::Socket();
}

void TcpPeer::Disconnect() {
  read_task_.Remove();
  connection_ = platform::Socket();
}

bool TcpPeer::Serve() {
  std::uint8_t buffer[4096];
  const platform::Transfer transfer = connection_.Receive(buffer);
  // Bytes that came along with the break still reach the script before the connection is dropped.
  if (transfer.count > 0) Take({reinterpret_cast<const char*>(buffer), transfer.count});
  if (transfer.broken()) Disconnect();
  return transfer.count > 0;
}

void TcpPeer::Transmit(std::string_view bytes) {
  if (connection_) {
    (void)connection_.Send({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  }
}

PtyPeer::PtyPeer() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  path_ = ::ptsname(master_);
  keeper_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // Raw, so that the terminal passes every byte as it is.
  termios settings{};
  if (keeper_ >= 0 && ::tcgetattr(keeper_, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(keeper_, TCSANOW, &settings);
  }
  read_task_ = SchedulerTask("Scripted peer read", [this] { return Serve(); });
  read_task_.AttachSocket(master_);
}

PtyPeer::~PtyPeer() {
  read_task_.Remove();
  if (keeper_ >= 0) ::close(keeper_);
  if (master_ >= 0) ::close(master_);
}

int PtyPeer::Speed() const {
  termios settings{};
  // Both openings of the terminal share one set of settings, so the keeper sees the speed the port
  // under test chose.
  if (keeper_ < 0 || ::tcgetattr(keeper_, &settings) != 0) return 0;
  static const std::pair<speed_t, int> kSpeeds[] = {
      {B300, 300},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
      {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
  };
  const speed_t speed = ::cfgetospeed(&settings);
  for (const auto& [code, bits] : kSpeeds) {
    if (code == speed) return bits;
  }
  // A speed outside the table also reads as unknown.
  return 0;
}

bool PtyPeer::Serve() {
  char buffer[4096];
  const ssize_t count = ::read(master_, buffer, sizeof buffer);
  // The master does not block, so a negative count may just mean that nothing is waiting.
  if (count <= 0) return false;
  Take({buffer, static_cast<std::size_t>(count)});
  return true;
}

void PtyPeer::Transmit(std::string_view bytes) {
  if (master_ >= 0 && ::write(master_, bytes.data(), bytes.size()) < 0) return;
}
