#pragma once

// What the server sends the first-generation hand-helds. Every answer is queued for its hand-held
// and given to the receiver that heard that hand-held last, one device message every 150 ms at
// most. An answer goes out again 3, 6, 10, 14, 18 and 25 s after its first send until the
// hand-held acknowledges it; after the seventh send everything queued for that hand-held is
// dropped. A hand-held is sent one message at a time, the oldest first. Slot 0 names no receiver:
// what is queued for a hand-held last heard there waits, and the other hand-helds' answers go.

#include <cstdint>

#include "core/bytes.h"
#include "core/clock.h"

// What a queued message is; a control text and an upload announcement go out as texts.
enum class AntennaOutKind {
  kText = 0,
  kUpload = 1,  // Sent once, never again.
  kData = 2,
  kUploadAnnouncement = 3,
  kControl = 4,  // Its control byte holds once the hand-held acknowledged it.
};

// The receivers of the first generation: the device type in the high half of a device number.
inline constexpr std::uint32_t kRadioReceiverDevices = 0x03010000;
// A receiver's slot: the low half of its device number, modulo this.
inline constexpr int kAntennaSlots = 100;
inline constexpr int AntennaSlotOf(std::int64_t device) {
  return static_cast<int>((device & 0xffff) % kAntennaSlots);
}

// Queues a device message: its whole body, which begins with the kind byte and the hand-held.
void QueueRadioMessage(AntennaOutKind kind, int handheld, Bytes body);
// Drops everything queued for the hand-held.
void DropRadioMessages(int handheld);
// Drops what the hand-held was sent and did not acknowledge; what never went out stays queued.
void DropSentRadioMessages(int handheld);
// The hand-held received its oldest queued message: it is dropped, and a control byte holds.
void AcknowledgeRadioMessage(int handheld);
std::size_t QueuedRadioMessages();

// The hand-held was heard through the receiver of that slot.
void NoteRadioTerminalHeard(int handheld, int antenna_slot);
// The slot that heard the hand-held last; 1 when none has.
int BestAntennaForTerminal(int handheld);

// The control byte that the hand-held should hold now (display light, what it asks for); 0 to
// send none. The byte it acknowledged last, 0 before any.
std::uint8_t RadioControlByte(int handheld);
std::uint8_t ConfirmedRadioControlByte(int handheld);

// Forgets every queued message and every hand-held heard, and stops sending.
void ClearRadioTerminals();

// Set while the load simulator runs: its answers go nowhere.
void SetLoadSimulationActive(bool active);
bool IsLoadSimulationActive();
