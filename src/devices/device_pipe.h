#pragma once

// The pipe between two drivers: a provider (usually a port) and the consumer attached to one of
// its output slots. Each direction is a queue of whole blocks as they were written, and of timed
// pauses that make the reading end wait without waiting itself.

#include <cstdint>
#include <deque>
#include <memory>

#include "core/bytes.h"

class DeviceDriver;

// The most that one data block holds; a longer write is queued as several blocks.
inline constexpr std::size_t kMaxPipeBlock = 32767;

// Means that nothing can be read now.
inline constexpr int kNoByte = -1;

class UniDirBuffer {
 public:
  // Nothing is queued for an empty span. `to` and `from` only name the ends in the log.
  void Write(ByteSpan bytes, const DeviceDriver* to, const DeviceDriver* from);
  // Nothing is queued for a pause of 0 ms or less.
  void WritePause(int milliseconds, const DeviceDriver* to, const DeviceDriver* from);

  // The next byte, or kNoByte when the queue is empty or a pause is at its head. The call that
  // ends a pause still gives kNoByte.
  int ReadByte();
  // The bytes left in the head block only, so that a reader cuts its packets where the writer
  // did; 0 while a pause is at the head (which starts or ends it, as ReadByte does).
  int Available();
  void Clear();

  // Blocks and pauses queued.
  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  struct Item {
    Bytes data;
    int pause_ms = 0;  // Data when 0.
  };

  // Starts the pause at the head, or ends it once its time has passed.
  void AdvancePause();

  std::deque<Item> items_;
  std::size_t read_position_ = 0;
  std::uint32_t pause_start_ = 0;
  bool pause_started_ = false;
};

// One connection. The framework owns it; each end holds a DeviceLink that shares it, so a driver
// that is deleted while its peer still writes leaves nothing dangling.
struct BiDirBuffer {
  UniDirBuffer to_consumer;  // What the port received, or what a device sends down to the next.
  UniDirBuffer to_provider;  // What the consumer wants the port to send.
  std::weak_ptr<DeviceDriver> provider;
  std::weak_ptr<DeviceDriver> consumer;
};

// Whether the pipe's data may be written into the log: not when a card reader, a payment
// terminal, a hand-helds' antenna or a fiscal printer that carries an operator's passcode is at
// either end or below it.
bool PipeCarriesSecrets(const DeviceDriver* first, const DeviceDriver* second);
