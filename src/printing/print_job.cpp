/*
 * Builds, stores and reads back the chunked stream of a print job. The text builders all end in
 * AddText and AddCodeByte, which hand their bytes to AppendBytes, the one place that decides where
 * a chunk begins. Table rows wait in a one-row buffer until the next call shows how they must be
 * printed. Serialize and Deserialize put the settings and a length before each chunk around the
 * same bytes, and PrintItemReader decodes them into codes and text runs for the renderers.
 */
#include "printing/print_job.h"

#include <algorithm>

#include "core/file.h"

namespace {

constexpr std::size_t kMaxTableRow = 59;
constexpr std::size_t kMaxRenderedLine = 127;
constexpr int kRuleWidth = 40;

std::string_view Cut(std::string_view text, std::size_t length) {
  return text.substr(0, std::min(text.size(), length));
}

// Looking at the final byte alone would fail: in the chunk 00 01 87 the 87 is a character of a
// one-byte run, not a Line Feed code. The walk jumps from 0 to 3 and answers false.
bool EndsWithLineFeed(const Bytes& chunk) {
  // The last item is a code only when the byte before it does not belong to a text run; walking
  // the chunk tells.
  std::size_t position = 0;
  bool last_is_line_feed = false;
  while (position < chunk.size()) {
    const std::uint8_t byte = chunk[position];
    if (byte & kCodeFlag) {
      last_is_line_feed = byte == CodeByte(PrintJobCode::kLineFeed);
      ++position;
    } else {
      // A chunk that stops after the first length byte counts as an empty run; the jump then
      // passes the end and the loop stops.
      const std::size_t length =
          position + 1 < chunk.size() ? (std::size_t{byte} << 8) | chunk[position + 1] : 0;
      position += 2 + length;
      last_is_line_feed = false;
    }
  }
  return last_is_line_feed;
}

}  // namespace

// The pending row goes too, or a table left unfinished would print its row into the next content.
void PrintJob::Clear() {
  chunks_.clear();
  pending_row_.clear();
  row_state_ = RowState::kNone;
}

std::size_t PrintJob::data_bytes() const {
  std::size_t total = 0;
  for (const Bytes& chunk : chunks_) total += chunk.size();
  return total;
}

void PrintJob::AppendBytes(ByteSpan piece) {
  // A chunk's length travels in 16 bits, so a line that would outgrow it goes on in a new chunk
  // rather than being cut short in the stream.
  const bool new_chunk = chunks_.size() <= 1 || EndsWithLineFeed(chunks_.back()) ||
                         chunks_.back().size() + piece.size() > kMaxChunk;
  if (new_chunk) {
    chunks_.emplace_back(piece.begin(), piece.end());
  } else {
    chunks_.back().insert(chunks_.back().end(), piece.begin(), piece.end());
  }
}

void PrintJob::AddText(std::string_view text) {
  if (text.empty()) return;
  // The limit keeps the high length byte at 0x7f or below, so it can't be read as a command code.
  // A run of 300 bytes begins 01 2C.
  text = Cut(text, kMaxTextRun);
  Bytes run;
  run.reserve(text.size() + 2);
  run.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  run.push_back(static_cast<std::uint8_t>(text.size() & 0xff));
  run.insert(run.end(), text.begin(), text.end());
  AppendBytes(run);
}

void PrintJob::AddCodeByte(PrintJobCode code) {
  const std::uint8_t byte = CodeByte(code);
  AppendBytes({&byte, 1});
}

void PrintJob::AddCode(PrintJobCode code) {
  if (code != PrintJobCode::kStartDocument) return AddCodeByte(code);
  // A table header set on a job that has no chunks yet survives this.
  if (!chunks_.empty()) Clear();
  const std::uint8_t start[] = {
      CodeByte(PrintJobCode::kStartDocument), CodeByte(PrintJobCode::kEmphasisOff),
      CodeByte(PrintJobCode::kUnderlineOff), CodeByte(PrintJobCode::kDoubleSizeOff)};
  // One piece, because four separate calls would leave only the first code in chunk 0 and open a
  // second chunk for the rest.
  AppendBytes(start);
}

void PrintJob::AddLine(std::string_view text) {
  AddText(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddDoubleText(std::string_view text) {
  AddCodeByte(PrintJobCode::kDoubleSize);
  AddText(text);
  AddCodeByte(PrintJobCode::kDoubleSizeOff);
}

void PrintJob::AddDoubleLine(std::string_view text) {
  AddDoubleText(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddCentredText(std::string_view text, int width) {
  // A negative width would turn into a huge size in the casts below.
  width = std::clamp(width, 0, static_cast<int>(kMaxFormattedText));
  const std::string_view shown = Cut(text, static_cast<std::size_t>(width));
  // For 5 characters in 40 columns this is 45 / 2 = 22, so 17 blanks go before the text. Cut has
  // made the text no longer than the width, so the subtraction can't wrap.
  const std::size_t columns = (shown.size() + static_cast<std::size_t>(width)) / 2;
  std::string line(columns - shown.size(), ' ');
  line += shown;
  AddText(line);
}

void PrintJob::AddRightText(std::string_view text, int width) {
  width = std::clamp(width, 0, static_cast<int>(kMaxFormattedText));
  const std::string_view shown = Cut(text, static_cast<std::size_t>(width));
  std::string line(static_cast<std::size_t>(width) - shown.size(), ' ');
  line += shown;
  AddText(line);
}

void PrintJob::AddCentred(std::string_view text) { AddCentredText(text, kPrintColumns); }

void PrintJob::AddCentredLine(std::string_view text) {
  AddCentred(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddDoubleCentred(std::string_view text) {
  AddCodeByte(PrintJobCode::kDoubleSize);
  AddCentredText(text, kDoublePrintColumns);
  AddCodeByte(PrintJobCode::kDoubleSizeOff);
}

void PrintJob::AddDoubleCentredLine(std::string_view text) {
  AddDoubleCentred(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddRight(std::string_view text) { AddRightText(text, kPrintColumns); }

void PrintJob::AddRightLine(std::string_view text) {
  AddRight(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddDoubleRight(std::string_view text) {
  AddCodeByte(PrintJobCode::kDoubleSize);
  AddRightText(text, kDoublePrintColumns);
  AddCodeByte(PrintJobCode::kDoubleSizeOff);
}

void PrintJob::AddDoubleRightLine(std::string_view text) {
  AddDoubleRight(text);
  AddCodeByte(PrintJobCode::kLineFeed);
}

void PrintJob::AddSeparatorLine(int style) {
  std::string rule;
  // The remainder of a negative number is negative or zero in C++, so 4 is added: style -1 gives
  // 3, the crosses.
  switch (((style % 4) + 4) % 4) {
    case 0:
      for (int i = 0; i < kRuleWidth / 2; ++i) rule += "- ";
      break;
    case 1: rule.assign(kRuleWidth, '-'); break;
    case 2: rule.assign(kRuleWidth, '='); break;
    default: rule.assign(kRuleWidth, 'X'); break;
  }
  AddLine(rule);
}

void PrintJob::AddMultilineText(std::string_view text) {
  std::string line;
  for (const char character : text) {
    if (character == '\n') {
      AddLine(line);
      line.clear();
    } else if (static_cast<unsigned char>(character) >= 32 && line.size() < kMaxFormattedText) {
      line += character;
    }
  }
  // No Line Feed here, so the caller can go on in the same line; after a final '\n' the line is
  // empty and nothing is added.
  AddText(line);
}

// Rows are held back by one because only the next call tells whether a row was the last. With
// header H and rows a and b, the first AddTableRow prints H, the second prints a, and EndTable
// prints b underlined.
void PrintJob::KeepPendingRow(std::string_view text, RowState state) {
  pending_row_ = Cut(text, kMaxTableRow);
  row_state_ = state;
}

void PrintJob::SetTableHeader(std::string_view text) { KeepPendingRow(text, RowState::kHeader); }

void PrintJob::AddTableRow(std::string_view text) {
  if (row_state_ == RowState::kHeader) {
    AddCodeByte(PrintJobCode::kUnderline);
    AddText(pending_row_);
    AddCodeByte(PrintJobCode::kUnderlineOff);
    AddCodeByte(PrintJobCode::kLineFeed);
    AddCodeByte(PrintJobCode::kRule);
  } else if (row_state_ == RowState::kBody) {
    AddLine(pending_row_);
  }
  // Must follow the printing above, as it overwrites the row just printed.
  KeepPendingRow(text, RowState::kBody);
}

void PrintJob::EndTable() {
  // A header without rows prints nothing.
  if (row_state_ != RowState::kBody) return;
  AddCodeByte(PrintJobCode::kUnderline);
  AddText(pending_row_);
  AddCodeByte(PrintJobCode::kUnderlineOff);
  AddCodeByte(PrintJobCode::kLineFeed);
  AddCodeByte(PrintJobCode::kRule);
  pending_row_.clear();
  row_state_ = RowState::kNone;
}

std::size_t PrintJob::SerializedSize() const {
  // The kind byte, the settings, the content and a two-byte length for each chunk. Chunks of 4 and
  // 5 bytes give 1 + 20 + 9 + 4 = 34. Send ends the program when Serialize yields another size, so
  // the two must change together.
  return 1 + kPrintJobSettingsSize + data_bytes() + 2 * chunks_.size();
}

PrintJobStream PrintJob::Serialize() {
  settings.chunk_count = static_cast<std::int32_t>(chunks_.size());
  ByteWriter writer;
  writer.U8(kPrintJobMessage)
      .I32(settings.printer)
      .I32(settings.spool_sequence)
      .I32(settings.process_number)
      .I32(settings.document_flag)
      .I32(settings.chunk_count);
  for (const Bytes& chunk : chunks_) {
    // The length has to fit in 16 bits, which AppendBytes sees to when it joins pieces.
    writer.U16(static_cast<std::uint16_t>(chunk.size())).Append(chunk);
  }
  return writer.Take();
}

std::optional<std::size_t> PrintJob::Deserialize(ByteSpan bytes) {
  Clear();
  ByteReader reader(bytes);
  reader.Skip(1);  // The message kind, which the caller has looked at.
  settings.printer = reader.I32();
  settings.spool_sequence = reader.I32();
  settings.process_number = reader.I32();
  settings.document_flag = reader.I32();
  settings.chunk_count = reader.I32();
  // A negative count becomes a very large one; the loop then ends when the bytes run out, and the
  // job is refused.
  const std::uint32_t count = static_cast<std::uint32_t>(settings.chunk_count);
  for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
    const std::uint16_t length = reader.U16();
    const ByteSpan content = reader.Take(length);
    if (reader.ok()) chunks_.emplace_back(content.begin(), content.end());
  }
  if (!reader.ok()) {
    Clear();
    return std::nullopt;
  }
  // Bytes after the last chunk are no error; the caller learns from this where they begin.
  return reader.position();
}

int PrintJob::BodyLineCount() const {
  if (chunks_.empty()) return 0;
  int count = static_cast<int>(chunks_.size()) - 1;
  const Bytes& last = chunks_.back();
  // The size test keeps a lone chunk from being subtracted twice. Four chunks, start, two lines
  // and end, give 3, then 2.
  if (chunks_.size() > 1 && !last.empty() && last[0] == CodeByte(PrintJobCode::kEndDocument)) {
    --count;
  }
  return count;
}

std::vector<std::string> PrintJob::RenderTextLines() const {
  std::vector<std::string> lines;
  std::string line;
  bool double_size = false;
  const auto add = [&line](char character) {
    if (line.size() < kMaxRenderedLine) line += character;
  };
  PrintItemReader reader(*this);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) {
      for (const char character : Cut(item->text, kMaxRenderedLine)) {
        // The blank counts towards the line limit as well, so 63 double-size letters fit whole.
        if (double_size) add(' ');
        add(character);
      }
    } else if (item->Is(PrintJobCode::kDoubleSize)) {
      double_size = true;
    } else if (item->Is(PrintJobCode::kDoubleSizeOff)) {
      double_size = false;
    } else if (item->Is(PrintJobCode::kLineFeed) || item->Is(PrintJobCode::kRule)) {
      if (item->Is(PrintJobCode::kRule)) {
        for (int i = 0; i < kRuleWidth; ++i) add('-');
      }
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is cleared before reuse.
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool PrintJob::WriteTextFile(File& file) const {
  bool written = true;
  // WriteLine stands before `written` so that the remaining lines are still tried after one fails.
  for (const std::string& line : RenderTextLines()) written = file.WriteLine(line) && written;
  return written;
}

// Moves only the two positions it is given: Next passes the reader's own, NextTextRun passes
// copies and keeps them only for a text run. The text returned points into the chunk, so it lasts
// only while the job's chunks are unchanged.
std::optional<PrintItem> PrintItemReader::Peek(std::size_t& chunk, std::size_t& position) const {
  // A loop, since a deserialised job may hold empty chunks, several in a row.
  while (chunk < chunks_.size() && position >= chunks_[chunk].size()) {
    ++chunk;
    position = 0;
  }
  if (chunk >= chunks_.size()) return std::nullopt;
  const Bytes& content = chunks_[chunk];
  const std::uint8_t byte = content[position];
  if (byte & kCodeFlag) {
    ++position;
    // The byte 0x87 gives 7, kLineFeed. Values up to 127 can come out, more than the enum names,
    // so a switch over them needs a default.
    return PrintItem{.code = static_cast<PrintJobCode>(byte & ~kCodeFlag)};
  }
  const std::size_t low = position + 1 < content.size() ? content[position + 1] : 0;
  const std::size_t stated = (std::size_t{byte} << 8) | low;
  const std::size_t start = std::min(position + 2, content.size());
  // For 00 05 and three more bytes, `start` is 2 and the length min(5, 3) = 3, while stated_length
  // still reports 5.
  const std::size_t length = std::min(stated, content.size() - start);
  position = start + length;
  return PrintItem{
      .text = {reinterpret_cast<const char*>(content.data()) + start, length},
      .stated_length = stated,
  };
}

std::optional<PrintItem> PrintItemReader::Next() { return Peek(chunk_, position_); }

std::optional<std::string_view> PrintItemReader::NextTextRun() {
  std::size_t chunk = chunk_;
  std::size_t position = position_;
  const std::optional<PrintItem> item = Peek(chunk, position);
  if (!item || !item->is_text()) return std::nullopt;
  chunk_ = chunk;
  position_ = position;
  return item->text;
}
