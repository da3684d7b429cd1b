/*
 * Connects to a remote address as a client and carries output there and input back. Enter moves
 * the port between disconnected, connecting and connected, and Poll runs the step that fits the
 * current state, so no step waits for the network. The end of a job is a phase within the
 * connected state: once all bytes are sent the sending side is shut down, and the consumer hears
 * of success only when the peer has closed and acknowledged everything. The next job then gets a
 * connection of its own.
 */
#include "devices/ports/socket_port.h"

#include "core/log.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr Ticks kReconnectInterval = kTicksPerSecond / 2;

constexpr DeviceSetting kSocketSettings[] = {
    {"ADDRESS", "Address\anetwork", SettingKind::kText, "127.0.0.1", 127},
    {"PORT", "Port", SettingKind::kNumber, "2425", 5},
};

const DriverRegistration kRegistration{
    kSocketPortType,
    MakeDriver<Device06060001>,
    {.settings_dialog = SocketPortDialog, .settings = kSocketSettings}};

}  // namespace

void Device06060001::Start() {
  write_buffer_.clear();
  job_end_queued_ = false;
  ending_job_ = false;
  socket_ = {};
  look_up_.reset();
  // Enter ignores a change to the state it is already in, so the state is put back first;
  // otherwise a restart might begin no look-up.
  link_state_ = LinkState::kDisconnected;
  started_ = true;
  Enter(LinkState::kConnecting);
  state = device_state::kReady;
}

void Device06060001::Enter(LinkState next) {
  if (next == link_state_) return;
  const LinkState previous = link_state_;
  // Stored before the switch because PollConnecting can call Enter again from inside it, and the
  // inner call must see the new state and have the last word.
  link_state_ = next;
  changed_at_ = TickClock();
  switch (next) {
    case LinkState::kConnecting:
      look_up_.emplace(settings.GetText("ADDRESS"));
      PollConnecting();
      break;
    case LinkState::kConnected: socket_.SetNoDelay(true); break;
    case LinkState::kDisconnected:
      if (previous == LinkState::kConnected) {
        LogMessage(LogClass::kDevice, 2, "%s: connection lost", name());
      }
      // write_buffer_ is not cleared here: its bytes stay until they are sent, discarded or
      // dropped by a new start.
      look_up_.reset();
      socket_ = {};
      ending_job_ = false;
      break;
  }
}

void Device06060001::Connect(platform::IpAddress address) {
  const int port = settings.GetInt("PORT");
  socket_ = platform::Socket::Connect({address, port});
  if (!socket_) Enter(LinkState::kDisconnected);
}

// True while the outcome is not known yet.
bool Device06060001::PollConnecting() {
  // Works in two stages. While look_up_ is set the address is still sought; once it is reset, the
  // socket exists and only its connection is awaited. An address that is ready at once goes
  // through both stages in one call.
  if (look_up_) {
    if (!look_up_->done()) return true;
    const std::optional<platform::IpAddress> address = look_up_->address();
    look_up_.reset();
    if (!address) {
      LogMessage(LogClass::kDevice, 1, "%s: unknown host %s", name(), settings.GetText("ADDRESS"));
      Enter(LinkState::kDisconnected);
      return false;
    }
    Connect(*address);
    // Connect has already entered the disconnected state in this case.
    if (!socket_) return false;
  }
  // A pending connection becomes writable when it is decided either way, so the failure has to be
  // asked for separately.
  if (!socket_.Writable()) return true;
  Enter(socket_.ConnectFailed() ? LinkState::kDisconnected : LinkState::kConnected);
  return false;
}

bool Device06060001::Poll() {
  const DeviceLink* link = output(0);
  if (!link || !started_) return true;
  switch (link_state_) {
    case LinkState::kConnecting: return PollConnecting();
    case LinkState::kConnected: return PollConnected(*link);
    case LinkState::kDisconnected:
      // The error is set once per loss; PollConnected clears it when a connection stands again.
      if (!device_state::HoldsOutput(link->GetPeerState())) {
        link->SetPeerState(device_state::kLineError | device_state::kCauseNotDelivered);
      }
      // Half a second passes between attempts, counted from the moment the connection was lost or
      // refused.
      if (TickClock() - changed_at_ > kReconnectInterval) {
        Enter(LinkState::kConnecting);
        return false;
      }
      return true;
  }
  return true;
}

bool Device06060001::PollConnected(const DeviceLink& link) {
  // Only the state changes in this poll. Data moves from the next one on, after the consumer could
  // react to the error.
  if (device_state::HoldsOutput(link.GetPeerState())) {
    link.SetPeerState(device_state::kReady);
    return true;
  }
  if (ending_job_) return PollJobEnd(link);
  std::uint8_t received[kReadSize];
  const platform::Transfer transfer = socket_.Receive(received);
  if (transfer.broken()) {
    Enter(LinkState::kDisconnected);
    return false;
  }
  if (transfer.count > 0) link.Send(*this, ByteSpan(received).first(transfer.count));

  link.ReadInto(write_buffer_, kWriteSize);
  if (write_buffer_.empty()) {
    // The end of a job waits for both the buffer and the link to run dry, or the shutdown would
    // cut off its last bytes.
    if (job_end_queued_ && link.incoming().empty()) {
      BeginJobEnd();
      return false;
    }
    // With an end queued the consumer must not see ready yet, since that would pass for a
    // delivered job.
    if (!job_end_queued_) link.SetPeerState(device_state::kReady);
    return transfer.count == 0;
  }
  const platform::Transfer sent = socket_.Send(write_buffer_);
  if (sent.broken()) {
    Enter(LinkState::kDisconnected);
    return true;
  }
  // A send may take only part: of 100 bytes with 60 sent, 40 stay at the front for the next poll.
  write_buffer_.erase(write_buffer_.begin(), write_buffer_.begin() + sent.count);
  if (write_buffer_.empty() && link.incoming().empty()) {
    if (job_end_queued_) {
      BeginJobEnd();
    } else {
      link.SetPeerState(device_state::kReady);
    }
  }
  return false;
}

void Device06060001::BeginJobEnd() {
  job_end_queued_ = false;
  ending_job_ = true;
  peer_closed_ = false;
  // Only the sending side closes, so the peer sees the end of the data while its answers can still
  // be read.
  socket_.ShutdownSend();
}

// True while nothing is known yet. A peer that closes with bytes unread, or before the last ones
// came, resets the connection; its kernel never acknowledges the end of sending then. Bytes that
// a peer's system took without the peer (a connection not accepted yet) prove nothing: only the
// peer's own close does.
bool Device06060001::PollJobEnd(const DeviceLink& link) {
  std::uint8_t rest[kReadSize];
  const platform::Transfer transfer = socket_.Receive(rest);
  // Passed on before the status is judged, so bytes that came with the last transfer are not lost.
  if (transfer.count > 0) link.Send(*this, ByteSpan(rest).first(transfer.count));
  if (transfer.status == platform::TransferStatus::kFailed) {
    Enter(LinkState::kDisconnected);
    return false;
  }
  // Remembered across polls, because the acknowledgement may come later than the close.
  if (transfer.status == platform::TransferStatus::kClosed) peer_closed_ = true;
  if (!peer_closed_) return transfer.count == 0;
  if (socket_.ConnectFailed()) {
    Enter(LinkState::kDisconnected);
    return false;
  }
  if (socket_.UnacknowledgedBytes() == 0) {
    // Delivered: the next job goes on a new connection.
    link.SetPeerState(device_state::kReady);
    ending_job_ = false;
    socket_ = {};
    // Set directly rather than through Enter, which would log a lost connection for a job that
    // ended well.
    link_state_ = LinkState::kDisconnected;
    Enter(LinkState::kConnecting);
    return false;
  }
  return true;
}

bool Device06060001::Stop(bool force) {
  const DeviceLink* link = output(0);
  // Bytes taken from the queue and not sent yet are queued output too.
  const bool queued = !write_buffer_.empty() || (link && !link->incoming().empty());
  if (queued && !force) return false;
  // A job still ending waits for its peer's word too.
  if (ending_job_ && !force) return false;
  socket_ = {};
  look_up_.reset();
  started_ = false;
  ending_job_ = false;
  job_end_queued_ = false;
  link_state_ = LinkState::kDisconnected;
  return true;
}

int Device06060001::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  switch (static_cast<PortControl>(bytes[0])) {
    case PortControl::kDiscardOutput:
      // A lost connection leaves the rest of a copy that the consumer renders again: it goes.
      if (const DeviceLink* link = output(0)) link->incoming().Clear();
      write_buffer_.clear();
      // An end of job queued behind the discarded bytes goes with them; left set, it would close
      // the connection as soon as the queue looked empty.
      job_end_queued_ = false;
      break;
    // Only noted here. PollConnected acts on it after the output queued so far has been sent.
    case PortControl::kEndOfJob: job_end_queued_ = true; break;
    default: break;
  }
  return 0;
}
