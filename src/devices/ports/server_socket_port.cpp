/*
 * Accepts connections on a port and joins them to the device on the link. Input arrives through
 * the callbacks given to the server, from every client alike, while Poll sends output to the
 * client at the front of the list. When that client goes, the next oldest takes its place.
 */
#include "devices/ports/server_socket_port.h"

#include "core/log.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"

namespace {

constexpr DeviceSetting kServerSocketSettings[] = {
    {"PORT", "Port", SettingKind::kNumber, "2425", 5},
};

void ServerSocketPortDialog(DriverInfo& info) {
  RunDeviceSettingsForm(TranslateText("Socket Port"), kServerSocketSettings, info);
}

const DriverRegistration kRegistration{
    kServerSocketPortType,
    MakeDriver<Device06060002>,
    {.settings_dialog = ServerSocketPortDialog, .settings = kServerSocketSettings}};

}  // namespace

// The callbacks hold this, so the object must stay where it was built. clients_ only borrows the
// sockets, and the last callback removes each one as it goes.
Device06060002::Device06060002()
    : server_(
          [this](TcpClientSocket& client) {
            client.SetNoDelay(true);
            clients_.push_back(&client);
          },
          [this](TcpClientSocket&, ByteSpan bytes) {
            if (const DeviceLink* link = output(0)) link->Send(*this, bytes);
          },
          [this](TcpClientSocket& client) { clients_.remove(&client); }) {}

Device06060002::~Device06060002() { Close(); }

void Device06060002::Start() {
  write_buffer_.clear();
  const int port = settings.GetInt("PORT");
  if (!server_.Listen(port)) {
    LogMessage(LogClass::kDevice, 1, "%s: cannot listen on port %d", name(), port);
  }
}

bool Device06060002::Poll() {
  const DeviceLink* link = output(0);
  if (!link) return true;
  // Bytes are taken even with no client connected and then wait in the buffer.
  link->ReadInto(write_buffer_, kWriteSize);
  if (!write_buffer_.empty() && !clients_.empty()) {
    const platform::Transfer sent = clients_.front()->Send(write_buffer_);
    // A broken send removes nothing, so the bytes remain for a later attempt; a partial one
    // removes just what was sent.
    if (!sent.broken()) {
      write_buffer_.erase(write_buffer_.begin(), write_buffer_.begin() + sent.count);
    }
  }
  // A printer waits for this after each copy.
  if (write_buffer_.empty() && link->incoming().empty()) link->SetPeerState(device_state::kReady);
  return true;
}

bool Device06060002::Stop(bool force) {
  const DeviceLink* link = output(0);
  // Bytes taken from the queue and not sent yet are queued output too.
  const bool queued = !write_buffer_.empty() || (link && !link->incoming().empty());
  if (queued && !force) return false;
  Close();
  return true;
}

// The list is emptied first, so no pointer in it outlives its socket. A removal callback during
// the closing then finds nothing and does no harm.
void Device06060002::Close() {
  clients_.clear();
  server_.Close();
}
