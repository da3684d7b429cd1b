/*
 * Carries tree documents to and from a program behind the device's input port. Outgoing ones come
 * either as a request, which may leave a callback in `pending_`, or as a device message, which
 * expects no reply; both end in Send. Poll gathers incoming bytes in `received_` up to ETX and
 * gives each parsed document to `pending_`, to be matched with its request. Events take the
 * message way: they are packed once and handed to each running API device.
 */
#include "devices/api_device.h"

#include <algorithm>

#include "core/log.h"
#include "devices/api_events.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"

namespace {

constexpr std::uint8_t kEtx = 0x03;

const DriverRegistration kRegistration{kApiDeviceType, MakeDriver<Device0a010001>};

}  // namespace

int LookupApiCommand(std::string_view name) { return LookupTreeCommand(kBasicTreeCommands, name); }

void Device0a010001::Start() { received_.clear(); }

bool Device0a010001::Stop(bool) {
  received_.clear();
  pending_.Clear();
  return true;
}

void Device0a010001::Send(const SMLnode& document) const {
  const DeviceLink* port = input(0);
  if (!port) return;
  std::string text = document.Serialize(SmlForm::kTagText);
  text += static_cast<char>(kEtx);
  // The ETX is already in the text, so it counts towards the blocks: 40000 bytes of document go
  // out as 16384, 16384 and 7233.
  for (std::size_t at = 0; at < text.size(); at += kBlockSize) {
    port->Send(*this, AsBytes(std::string_view(text).substr(at, kBlockSize)));
  }
}

void Device0a010001::SendRequest(const SMLnode& document, bool want_reply,
                                 TreeReplyCallback callback) {
  if (!input(0)) return;
  // Recorded before sending, so that the entry is there by the time a reply can be read. Without a
  // port the function has already returned, and the callback is neither kept nor called.
  if (want_reply) static_cast<void>(pending_.Add(document, std::move(callback)));
  Send(document);
}

int Device0a010001::Message(ByteSpan bytes) {
  ByteReader reader(bytes);
  const std::uint32_t kind = reader.U32();
  const std::uint32_t length = reader.U32();
  // ok() must hold before the subtraction is made: with fewer than 8 bytes it would wrap round to
  // a huge limit.
  if (!reader.ok() || kind != kApiSendDocument || length > bytes.size() - 8) return 0;
  SMLnode document;
  if (document.ParseString(AsText(bytes.subspan(8, length)))) Send(document);
  return 0;
}

bool Device0a010001::Poll() {
  const DeviceLink* port = input(0);
  if (!port) return true;
  for (int byte; (byte = port->ReadByte()) != kNoByte;) {
    if (byte != kEtx) {
      received_ += static_cast<char>(byte);
      if (received_.size() > kMaxMessage) {
        LogMessage(LogClass::kDevice, 2, "%s: a message of over %d bytes without its end dropped",
                   name(), static_cast<int>(kMaxMessage));
        received_.clear();
      }
      continue;
    }
    SMLnode document;
    const bool parsed = document.ParseString(received_);
    // Cleared whether or not the text parsed, so a bad document does not run into the next.
    received_.clear();
    if (parsed) static_cast<void>(pending_.Dispatch(document));
  }
  return true;
}

Bytes ApiDeviceMessage(const SMLnode& document) {
  const std::string text = document.Serialize(SmlForm::kTagText);
  ByteWriter writer;
  writer.U32(kApiSendDocument);
  writer.U32(static_cast<std::uint32_t>(text.size()));
  writer.Append(AsBytes(text));
  return writer.Take();
}

void SendToApiDevices(const SMLnode& document) {
  const Bytes message = ApiDeviceMessage(document);
  // The shared pointers in this list keep the drivers alive until the loop ends.
  const std::vector<std::shared_ptr<DeviceDriver>> drivers = RunningDrivers();
  for (const std::shared_ptr<DeviceDriver>& driver : drivers) {
    if (driver->type && driver->type->code == kApiDeviceType) driver->Message(message);
  }
}

void SendApiEvent(std::string_view event, std::optional<std::string_view> parameters) {
  SMLnode message("msg");
  SMLnode& header = message.AddElement("header");
  header.AddText("to", "gsclient");
  header.AddText("from", "gsfo");
  SMLnode& command = message.AddElement("command");
  command.AddText("name", "event");
  command.AddInt("reply", 0);
  SMLnode& data = message.AddElement("data");
  data.AddText("name", event);
  if (parameters) data.AddText("pars", *parameters);
  SendToApiDevices(message);
}
