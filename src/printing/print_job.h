#pragma once

// A print job: a device-independent stream of printed lines, each a sequence of text runs in the
// program's own code page and one-byte command codes. Builders append to it; the printer drivers
// read it back, item by item, and turn every code into their own escape sequences.
//
// The job is kept as chunks, one a printed line by convention: a new chunk begins after a Line
// Feed, and the first chunk holds only what was appended first (the Start Document sequence).
// Inside a chunk, a byte with the top bit set is a command code (code | 0x80); a byte with the top
// bit clear begins a text run: two bytes of length, big-endian, then the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

class File;
struct DocumentPrintRecord;

// The names in quotes are those under which the printer settings list the sequences.
enum class PrintJobCode : std::uint8_t {
  kEmphasis = 0,          // "Red (Emphasized)"
  kEmphasisOff = 1,       // "Black (Emphasized off)"
  kDoubleSize = 2,        // "Double Size"
  kDoubleSizeOff = 3,     // "Clear Double Size"
  kUnderline = 4,         // "Underline"
  kUnderlineOff = 5,      // "Clear Underline"
  kBell = 6,              // "Bell"; also starts every later copy of a paginated job.
  kLineFeed = 7,          // "Line Feed": ends the printed line.
  kOpenFirstDrawer = 8,   // "Open First Drawer"
  kOpenSecondDrawer = 9,  // "Open Second Drawer"
  kUpsideDown = 10,       // "Upsidedown printing"
  kNormalPrinting = 11,   // "Normal printing"
  kStartDocument = 12,    // "Start Document"
  kEndDocument = 13,      // "End Document": usually the cut.
  kSequence14 = 14,       // 14 to 17: further sequences, passed on as configured.
  kSequence15 = 15,
  kSequence16 = 16,
  kSequence17 = 17,
  kRule = 18,  // A horizontal rule across the paper.
  kUnused = 19,
  kLogo0 = 20,  // 20 to 29: stored logo 0 to 9.
  kLogo9 = 29,
  kBarcode = 30,     // The text run that follows is printed as a barcode.
  kBitmapFile = 31,  // The text run that follows is the path of a monochrome BMP file.
};

inline constexpr int kPrintJobCodeCount = 32;
inline constexpr std::uint8_t kCodeFlag = 0x80;
inline constexpr std::uint8_t CodeByte(PrintJobCode code) {
  return static_cast<std::uint8_t>(code) | kCodeFlag;
}
inline constexpr PrintJobCode LogoCode(int slot) {
  return static_cast<PrintJobCode>(static_cast<int>(PrintJobCode::kLogo0) + slot);
}

// The longest text run, and the longest chunk that a serialised job can carry.
inline constexpr std::size_t kMaxTextRun = 32767;
inline constexpr std::size_t kMaxChunk = 65535;
// The width of a receipt line in characters, and in double-size characters.
inline constexpr int kPrintColumns = 40;
inline constexpr int kDoublePrintColumns = 20;
// The formatted forms (centred, right-aligned) keep at most this many characters.
inline constexpr std::size_t kMaxFormattedText = 127;

// Copied as it stands into the serialised form: five 32-bit little-endian words.
struct PrintJobSettings {
  std::int32_t printer = 0;         // The printer actually used, after redirection.
  std::int32_t spool_sequence = 0;  // For the length of one send; 0 when not spooled.
  std::int32_t process_number = 0;  // Of the document printed, else 0.
  std::int32_t document_flag = 0;   // 1 for a fiscal document.
  std::int32_t chunk_count = 0;     // Set by Serialize.

  bool operator==(const PrintJobSettings&) const = default;
};

inline constexpr std::size_t kPrintJobSettingsSize = 20;
// The serialised job: the body of a printer's device message of kind 0 and of a spool file.
using PrintJobStream = Bytes;

// Byte 0 of a serialised job, and of a printer's device message that carries one.
inline constexpr std::uint8_t kPrintJobMessage = 0;

// One item of a job: a command code or a text run.
struct PrintItem {
  std::optional<PrintJobCode> code;  // Empty for a text run.
  std::string_view text;
  // The length field of a run, which may claim more than the chunk holds.
  std::size_t stated_length = 0;

  bool is_text() const { return !code; }
  bool Is(PrintJobCode wanted) const { return code == wanted; }
};

class PrintJob {
 public:
  enum class RowState : std::int8_t { kNone = 0, kHeader = -1, kBody = 1 };

  PrintJob() = default;

  // Empties the content and the pending table row; the settings stay.
  void Clear();
  void CopyFrom(const PrintJob& source) { *this = source; }
  bool empty() const { return chunks_.empty(); }

  // Raw content, following the chunking rule: a piece joins the last chunk unless the job has no
  // chunk or only one, the last chunk ends with a Line Feed, or the chunk would grow past what a
  // serialised job can carry.
  void AppendBytes(ByteSpan piece);

  // Nothing for an empty text; one run of at most kMaxTextRun bytes otherwise.
  void AddText(std::string_view text);
  void AddCodeByte(PrintJobCode code);
  // Start Document first empties a job that holds chunks, then writes Start Document, emphasis
  // off, underline off and double size off as one piece.
  void AddCode(PrintJobCode code);
  void AddLine(std::string_view text);
  void AddDoubleText(std::string_view text);
  void AddDoubleLine(std::string_view text);
  // Centred in `width` columns with blanks on the left only.
  void AddCentredText(std::string_view text, int width);
  // A longer text keeps its first `width` characters.
  void AddRightText(std::string_view text, int width);
  void AddCentred(std::string_view text);
  void AddCentredLine(std::string_view text);
  void AddDoubleCentred(std::string_view text);
  void AddDoubleCentredLine(std::string_view text);
  void AddRight(std::string_view text);
  void AddRightLine(std::string_view text);
  void AddDoubleRight(std::string_view text);
  void AddDoubleRightLine(std::string_view text);
  // Style mod 4: 0 "- " twenty times, 1 dashes, 2 equals signs, 3 crosses.
  void AddSeparatorLine(int style);
  // Each line but the last ends with a Line Feed; bytes below 32 are dropped and a line keeps at
  // most 127 characters.
  void AddMultilineText(std::string_view text);

  // A table: its header is printed underlined with a rule under it, its body rows plainly, and
  // its last row underlined with a rule under it.
  void SetTableHeader(std::string_view text);
  void AddTableRow(std::string_view text);
  void EndTable();

  std::size_t SerializedSize() const;
  // The stream that spool files and printer messages carry. Stores the chunk count first.
  PrintJobStream Serialize();
  // Replaces the content. Empty, and the job left empty, when the header or a chunk would run
  // past the end; otherwise the position after the last chunk read.
  [[nodiscard]] std::optional<std::size_t> Deserialize(ByteSpan bytes);

  // Sends the finished job to the printer that receives the number's jobs (after redirection),
  // on this terminal or another, with a synced spool file while the key DISKPR is on. Inside a
  // transaction it is printed once the transaction is stored, and never if it is not. The job is
  // left as it was, so that it can be sent again.
  void Send(int printer, const DocumentPrintRecord* record);
  // Keeps a copy of the printed job in the day's document archive while DOCARQ is on (defined
  // with the archive, interfaces/document_archive.cpp); nothing for an empty job. A document gives
  // its number and process; a withdrawal slip ("S") its 64-bit slip number, which holds both, and
  // as `parameter` the document number of its cash movement.
  void ArchiveIfEnabled(int kind, std::int64_t number, int process, int parameter = 0,
                        int code = 0) const;
  // The chunks without the first (Start Document) one and without a last one that begins with End
  // Document.
  int BodyLineCount() const;

  // The job as plain text, one line a Line Feed: double-size text with a blank before each
  // letter, the rule as 40 dashes, other codes dropped.
  std::vector<std::string> RenderTextLines() const;
  // Each line followed by CR LF.
  [[nodiscard]] bool WriteTextFile(File& file) const;

  const std::vector<Bytes>& chunks() const { return chunks_; }
  std::vector<Bytes>& chunks() { return chunks_; }
  // The content bytes of all chunks, without their length prefixes.
  std::size_t data_bytes() const;
  RowState row_state() const { return row_state_; }

  PrintJobSettings settings;

 private:
  void KeepPendingRow(std::string_view text, RowState state);

  std::vector<Bytes> chunks_;
  std::string pending_row_;
  RowState row_state_ = RowState::kNone;
};

// Walks the items of a job across its chunks. A text run that claims more than its chunk holds
// gives what the chunk has.
class PrintItemReader {
 public:
  explicit PrintItemReader(const PrintJob& job) : chunks_(job.chunks()) {}
  explicit PrintItemReader(const std::vector<Bytes>& chunks) : chunks_(chunks) {}

  std::optional<PrintItem> Next();
  // The next item when it is a text run (the data of a barcode or bitmap-file code); a code is
  // left in place.
  std::optional<std::string_view> NextTextRun();

 private:
  std::optional<PrintItem> Peek(std::size_t& chunk, std::size_t& position) const;

  const std::vector<Bytes>& chunks_;
  std::size_t chunk_ = 0;
  std::size_t position_ = 0;
};
