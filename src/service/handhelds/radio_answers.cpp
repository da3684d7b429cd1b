// The answers to the request being served: queued for the first-generation hand-held that asked,
// or kept in the local reply for the link that asked without one.

#include "core/code_page.h"
#include "core/format.h"
#include "devices/handheld_messages.h"
#include "service/handhelds/radio_error_slip.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"

namespace {

constexpr std::uint8_t kCommandMark = 0x01;
constexpr std::uint8_t kControlMark = 0x03;
constexpr std::uint8_t kUploadMark = 0x06;

// Begins a message body with a kind byte (1 for an upload, 2 for data, 0 for the rest) and the
// hand-held's number. The callers append their content behind it.
ByteWriter MessageHead(AntennaOutKind kind, int handheld) {
  ByteWriter body;
  // Control texts and announcements are texts to the receiver.
  const std::uint8_t byte = kind == AntennaOutKind::kUpload ? 1
                            : kind == AntennaOutKind::kData ? 2
                                                            : 0;
  body.U8(byte).I32(handheld);
  return body;
}

// A text line of the command marks, the byte, and blanks to 32 characters.
void QueueCommandLine(AntennaOutKind kind, int handheld,
                      std::initializer_list<std::uint8_t> marks) {
  ByteWriter body = MessageHead(kind, handheld);
  for (const std::uint8_t mark : marks) body.U8(mark);
  // Three marks are followed by 29 blanks, so a command takes as much room as a text line.
  for (std::size_t at = marks.size(); at < kHandheldTextSize; ++at) body.U8(' ');
  QueueRadioMessage(kind, handheld, body.Take());
}

}  // namespace

void RadioTerminalWriteLine(std::string_view text, RadioResult result) {
  const RadioRequestContext& context = CurrentRadioRequest();
  // During a load simulation no answer is queued or kept, but the slip at the end is still
  // considered.
  if (!IsLoadSimulationActive()) {
    if (const int handheld = context.handheld; handheld != 0) {
      const std::uint8_t control = RadioControlByte(handheld);
      // A control line goes ahead of the text as long as the control byte is set and differs from
      // the confirmed one. Once the two agree, the text goes alone.
      if (control != 0 && control != ConfirmedRadioControlByte(handheld)) {
        QueueCommandLine(AntennaOutKind::kControl, handheld, {kCommandMark, kControlMark, control});
      }
      ByteWriter body = MessageHead(AntennaOutKind::kText, handheld);
      // The text is brought to exactly 32 characters, cut or padded. The local reply below is only
      // cut, and keeps its characters unconverted.
      body.Append(AsBytes(Format("%-32.32s", ToAscii(text))));
      QueueRadioMessage(AntennaOutKind::kText, handheld, body.Take());
    } else {
      LocalRadioReply().text = std::string(text.substr(0, kHandheldTextSize));
    }
  }
  PrintRadioErrorSlip(text, result);
}

void RadioTerminalSendData(ByteSpan block) {
  if (IsLoadSimulationActive()) return;
  if (const int handheld = CurrentRadioRequest().handheld; handheld != 0) {
    ByteWriter body = MessageHead(AntennaOutKind::kData, handheld);
    body.Append(block);
    QueueRadioMessage(AntennaOutKind::kData, handheld, body.Take());
  } else {
    // Replaces the block kept before: a second call for the same local request leaves just the
    // last one, whereas the queue above takes each block as a message of its own.
    LocalRadioReply().data.assign(block.begin(), block.end());
  }
}

void SendHandheldTextTable(std::span<const HandheldTextEntry> entries) {
  const int handheld = CurrentRadioRequest().handheld;
  // An upload has no local form, so without a hand-held nothing is sent.
  if (handheld == 0 || IsLoadSimulationActive()) return;
  // The announcement is queued before the upload it belongs to.
  QueueCommandLine(AntennaOutKind::kUploadAnnouncement, handheld, {kCommandMark, kUploadMark});
  ByteWriter body = MessageHead(AntennaOutKind::kUpload, handheld);
  body.U32(static_cast<std::uint32_t>(entries.size()));
  for (const HandheldTextEntry& entry : entries) {
    body.I32(entry.index);
    // Each entry takes the same room: a four-byte index, then a text field filled up with zeros. A
    // longer text is cut, and one that fills the field has no zero behind it.
    Bytes text(kUploadItemTextSize, 0);
    std::copy_n(entry.text.begin(), std::min(entry.text.size(), text.size()), text.begin());
    body.Append(text);
  }
  QueueRadioMessage(AntennaOutKind::kUpload, handheld, body.Take());
}
