// Whole documents: the choice of a form, files, and the report of a fault.

#include <algorithm>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/sml_forms.h"
#include "core/translation.h"

namespace {

constexpr std::string_view kXmlHeader = "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n";

void ReportFault(std::string_view text_before) {
  const std::size_t line = std::ranges::count(text_before, '\n') + 1;
  const std::size_t line_start = text_before.rfind('\n') + 1;
  QueueErrorDialog(ErrorType::kFormat, TranslateText("XML parsing: line %d, col %d", line,
                                                     text_before.size() - line_start + 1));
}

}  // namespace

std::string SMLnode::Serialize(SmlForm form) const {
  if (form == SmlForm::kBinary) return WriteSmlBinary(*this);
  return std::string(form == SmlForm::kXml ? kXmlHeader : "") + WriteSmlTagText(*this);
}

bool SMLnode::SaveFile(std::string_view path, SmlForm form, Flags<SmlSave> flags) const {
  Flags<FileFlag> file_flags;
  file_flags.Set(FileFlag::kGzip, flags.Has(SmlSave::kGzip));
  const std::string document = Serialize(form);
  if (flags.Has(SmlSave::kCommit)) return ReplaceFile(path, document, file_flags);
  File file(path, FileMode::kCreate, file_flags);
  // A failed close also counts as a failed save.
  return file.is_open() && file.Write(AsBytes(document)) && file.Close();
}

std::optional<std::size_t> SMLnode::Parse(ByteSpan bytes, SmlErrors errors) {
  // The first byte chooses the reader: the binary form starts with a zero. Empty input goes to the
  // text reader.
  const bool binary = !bytes.empty() && bytes.front() == 0;
  SmlReading reading = binary ? ReadSmlBinary(bytes) : ReadSmlText(AsText(bytes));
  if (!reading.root) {
    if (errors == SmlErrors::kReport) ReportFault(AsText(bytes.first(reading.stopped_at)));
    Clear();
    return std::nullopt;
  }
  *this = std::move(*reading.root);
  return reading.stopped_at;
}

bool SMLnode::ParseString(std::string_view text, SmlErrors errors) {
  // Succeeds even if more text follows the document, as the length is dropped.
  return Parse(AsBytes(text), errors).has_value();
}

bool SMLnode::LoadFile(std::string_view path, SmlErrors errors) {
  // Read before Clear, because `path` may be a view of this node's own name or value.
  const std::optional<std::string> document = ReadWholeFile(path);
  Clear();
  return document && ParseString(*document, errors);
}
