#pragma once

// The base of every device driver. A driver class is named Device and its type code in eight
// hexadecimal digits (Device06020004), lives in one file of its own and registers its type there
// (driver_type.h). Everything runs on the program's one thread: every operation does a small step
// and returns, and none blocks.
//
// Drivers are owned by the framework through shared pointers and may be deleted by a reload of
// the configuration at any wait. Whatever outlives one call into a driver (a window, a scheduler
// task, a reply that comes later) holds a DriverHandle, never the driver itself; the framework
// keeps a driver alive for as long as one of its operations runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "devices/device_pipe.h"
#include "devices/driver_info.h"

struct DriverType;

// The state word that a driver and its ports share.
namespace device_state {
inline constexpr std::uint32_t kReady = 0;
inline constexpr std::uint32_t kBusy = 0x10000;       // Low 16 bits the consumer's own.
inline constexpr std::uint32_t kLineError = 0x20000;  // Low 16 bits the cause below.
inline constexpr std::uint32_t kReported = 0x30000;   // The line error was reported; cause kept.
inline constexpr std::uint32_t kFailed = 0x40000;     // The driver could not start.

inline constexpr std::uint32_t kCauseNotReady = 1;  // Flow control held the line too long.
inline constexpr std::uint32_t kCauseNotDelivered = 2;
inline constexpr std::uint32_t kCauseCannotOpen = 4;  // A serial port that would not open.

inline constexpr std::uint32_t Class(std::uint32_t state) { return (state >> 16) & 0xff; }
inline constexpr std::uint32_t Cause(std::uint32_t state) { return state & 0xffff; }
// A port sends nothing for a consumer in one of these, and only watches its line.
inline constexpr bool HoldsOutput(std::uint32_t state) {
  return Class(state) == 2 || Class(state) == 3;
}
}  // namespace device_state

// The first byte of a port-control request {op, value} that a consumer sends its port.
enum class PortControl : std::uint8_t {
  kReadStatus = 1,  // Parallel: the status register XOR 0x78.
  kSetDtr = 2,      // Serial; parallel: writes the data register.
  kSetRts = 3,      // Serial; parallel: writes the control register.
  kSetBreak = 4,
  kReadSignals = 5,  // Bit 0 CTS, 1 DSR, 2 ring, 3 carrier detect.
  kDiscardOutput = 101,
  kStopReading = 102,
  kResumeReading = 103,
  // A network port: what was queued so far is one whole job, which counts as delivered only
  // once the peer took all of it and ended the connection.
  kEndOfJob = 104,
};

// One-byte messages of the poll task to every driver.
inline constexpr std::uint8_t kDeviceEventOff = 200;
inline constexpr std::uint8_t kDeviceEventOn = 201;

// A driver's end of one connection.
class DeviceLink {
 public:
  enum class Side { kConsumer = 0, kProvider = 1 };

  DeviceLink(std::shared_ptr<BiDirBuffer> pipe, Side side) : pipe_(std::move(pipe)), side_(side) {}

  Side side() const { return side_; }
  // Null once the driver at the other end has been deleted.
  std::shared_ptr<DeviceDriver> Peer() const;

  // What this end sends, and what it receives.
  UniDirBuffer& outgoing() const;
  UniDirBuffer& incoming() const;

  // Queues a block, or a pause, towards the peer.
  void Send(const DeviceDriver& from, ByteSpan bytes) const;
  void SendPause(const DeviceDriver& from, int milliseconds) const;
  int ReadByte() const { return incoming().ReadByte(); }
  // Moves received bytes to the end of `buffer` until it holds `limit`, a pause comes or nothing
  // is left: how a port fills its write buffer.
  void ReadInto(Bytes& buffer, std::size_t limit) const;

  // The peer's state word; 0 when the peer is gone. Setting never overwrites kFailed.
  std::uint32_t GetPeerState() const;
  void SetPeerState(std::uint32_t state) const;
  // Calls the peer's Message, as a port-control request does; 0 when there is no peer.
  int MessagePeer(ByteSpan bytes) const;
  int MessagePeer(PortControl op, std::uint8_t value = 0) const;

  const std::shared_ptr<BiDirBuffer>& pipe() const { return pipe_; }

 private:
  std::shared_ptr<BiDirBuffer> pipe_;
  Side side_;
};

class DeviceDriver : public std::enable_shared_from_this<DeviceDriver> {
 public:
  DeviceDriver() = default;
  DeviceDriver(const DeviceDriver&) = delete;
  DeviceDriver& operator=(const DeviceDriver&) = delete;
  virtual ~DeviceDriver() = default;

  // A driver is polled, messaged and stopped even when it was never started, so a constructor
  // leaves it safe for all three.
  virtual void Start() {}
  // True when stopped. A driver that still has work answers false, unless forced.
  virtual bool Stop(bool force);
  // True when idle, false when it did work in this step.
  virtual bool Poll() { return true; }
  virtual int SetParameters(const DriverInfo& info);
  // A device message, a port-control request from a consumer, or an event of the poll task: the
  // first byte says which.
  virtual int Message(ByteSpan bytes);

  // Slot i of the type's inputs or outputs, counted from 0; null when not connected.
  const DeviceLink* input(std::size_t slot = 0) const;
  const DeviceLink* output(std::size_t slot) const;
  std::vector<std::optional<DeviceLink>>& inputs() { return inputs_; }
  std::vector<std::optional<DeviceLink>>& outputs() { return outputs_; }
  const std::vector<std::optional<DeviceLink>>& outputs() const { return outputs_; }

  std::string name() const { return settings.GetText(kDeviceNameKey); }

  // Passes the poll task's events 200 and 201 to the input port as a stop and a resume of its
  // reading; true when the message was one of them.
  bool PassReadingEvent(ByteSpan bytes) const;

  std::uint32_t state = device_state::kReady;
  DriverInfo settings;
  const DriverType* type = nullptr;
  std::uint32_t dev_id = 0;
  std::uint32_t instance_id = 0;

 private:
  std::vector<std::optional<DeviceLink>> inputs_;
  std::vector<std::optional<DeviceLink>> outputs_;
};

// A driver that may have been deleted since. Lock() gives it for the length of one call. Made in
// a driver's constructor, before the framework owns the driver, it is empty: make it in Start.
template <typename Driver = DeviceDriver>
class DriverHandle {
 public:
  DriverHandle() = default;
  explicit DriverHandle(Driver& driver)
      : driver_(std::static_pointer_cast<Driver>(driver.weak_from_this().lock())) {}

  std::shared_ptr<Driver> Lock() const { return driver_.lock(); }
  bool alive() const { return !driver_.expired(); }

 private:
  std::weak_ptr<Driver> driver_;
};

// A scheduler task of a driver, kept as one of its members: it goes when the driver goes, and the
// driver lives for as long as the task's step runs, whatever that step waits for.
//
//   retry_ = MakeDriverTask(*this, "Socket port retry", &Device06060001::Retry, 500);
template <typename Driver>
SchedulerTask MakeDriverTask(Driver& driver, std::string name, bool (Driver::*step)(),
                             int period_ms = 0) {
  return SchedulerTask(
      std::move(name),
      [handle = DriverHandle<Driver>(driver), step] {
        const std::shared_ptr<Driver> alive = handle.Lock();
        return alive && ((*alive).*step)();
      },
      {}, period_ms);
}
