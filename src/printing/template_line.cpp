/*
 * Turns one template line into print job entries in two passes. PrintTemplateLine has
 * ExpandFieldTags split the line into template text and tag values, then PrintTemplateText walks
 * those pieces, gathers characters in a buffer and looks for backslash codes in the template text
 * alone. Style codes flush that buffer first, so that they take effect at the right character.
 * Backslash codes and FLAG tags share ExpandTemplateCode, which takes values from the company
 * data, the record or the site's tables and notes some of the codes in PrintedFieldsMask.
 */
#include "printing/template_line.h"

#include <array>

#include "core/company.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "tabledb/config_keys.h"

// Bits are only added in this code, so they pile up from line to line until a caller clears the
// mask.
std::uint32_t PrintedFieldsMask = 0;

namespace {

// The field codes, in the order that gives the company codes their bits.
constexpr std::array<std::string_view, 63> kCodes = {
    "no", "ds", "mo", "lo", "cp", "pa", "tf", "fx", "cv", "nr", "cs", "nc", "dt", "ho", "hc", "nd",
    "ne", "oe", "nm", "nl", "ol", "cl", "vt", "vc", "vg", "fp", "tr", "pg", "lc", "sx", "tx", "mc",
    "ve", "om", "pp", "np", "ip", "a1", "a2", "a3", "st", "ll", "ti", "te", "pe", "da", "sd", "nx",
    "cx", "og", "tn", "ts", "fm", "dh", "sc", "rm", "de", "rd", "od", "et", "dn", "dc", "rs",
};
// The position of "nc". Up to here the list runs parallel to the texts in CompanyText, so moving a
// code means moving its text and changes its mask bit.
constexpr int kLastCompanyCode = 11;
// This bit and the next two are set apart from the list positions ("nd" stands at 15) and stay
// clear of the company bits 0 to 11.
constexpr int kDocumentNumberBit = 27;
constexpr int kSignatureBit = 29;
constexpr int kCertificationBit = 30;
// Limits the text between two flushes, not the line: after a flush the count starts again.
constexpr std::size_t kMostBufferedCharacters = 255;
constexpr std::size_t kMostLineCharacters = 1023;
constexpr std::size_t kMostAttributeCharacters = 127;

// The position doubles as the mask bit of a company code, and leads the caller to the list's
// lower-case spelling, so that "\ND" and "\nd" are one code.
std::optional<int> CodeNumber(std::string_view letters) {
  if (letters.size() != 2) return std::nullopt;
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (EqualsIgnoringCase(kCodes[i], letters)) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Indexes without a check: the code must lie between 0 and kLastCompanyCode, which
// ExpandTemplateCode tests before the call.
std::string CompanyText(int code) {
  const std::string* texts[] = {
      &Company.name,
      &Company.legal_name,
      &Company.address,
      &Company.town,
      &Company.postal_code,
      &Company.country,
      &Company.telephone,
      &Company.fax,
      &Company.registry_office,
      &Company.registry_number,
      &Company.share_capital,
      &Company.taxpayer_number,
  };
  return *texts[code];
}

bool DocumentsInOtherCurrency() { return GetConfigInt("DOCOPM") != 0; }
std::string DocumentMoney(double amount) {
  return DocumentsInOtherCurrency() ? FormatMoneyOtherCurrencyDefault(amount) : FormatMoney(amount);
}
// The counterpart of DocumentMoney: under either setting the two use different formatters, so "te"
// and "pe" show the change and the payment in the currency that "tr" and "pg" do not.
std::string OtherMoney(double amount) {
  return DocumentsInOtherCurrency() ? FormatMoney(amount) : FormatMoneyOtherCurrencyDefault(amount);
}

std::string Copy(const std::string& text) { return text.substr(0, kMostAttributeCharacters); }

std::string CopyName(int copy) {
  if (copy <= 1) return TranslateText("Original");
  if (copy == 2) return TranslateText("Duplicate");
  if (copy == 3) return TranslateText("Triplicate");
  return TranslateText("Copy nr. %d", copy);
}

// Compares exactly, so the code must come in the list's lower-case spelling. What is not matched
// here goes on to the table codes, and a code without a value there becomes empty text.
std::string RecordCodeValue(std::string_view code, const DocumentPrintRecord& record) {
  const DocumentDateTime& time = record.date_time;
  if (code == "dt") {
    // The record's month counts from 0. The year's last two digits land between 1950 and 2049: 24,
    // 124 and 2024 all give 74 + 1950 = 2024, while 99 gives 49 + 1950 = 1999.
    return FormatTemplateDate(time.day, time.month + 1, (time.year + 50) % 100 + 1950);
  }
  if (code == "ho") return Format("%02d:%02d:%02d", time.hour, time.minute, time.second);
  if (code == "hc") return Format("%02d:%02d", time.hour, time.minute);
  if (code == "nd") return record.number;
  if (code == "ne") return Format("%d", record.employee_code);
  if (code == "nm") return Format("%d", record.table_number);
  if (code == "nl") return Format("%d", record.client_number);
  if (code == "ol") return Copy(record.client_name);
  if (code == "vt") return Copy(record.total_text);
  if (code == "vc") return Copy(record.converted_total_text);
  if (code == "vg") return Copy(record.service_text);
  if (code == "tr") return Format("%12s", DocumentMoney(record.change));
  if (code == "pg") return Format("%12s", DocumentMoney(record.amount_paid));
  if (code == "lc") return Copy(record.area_description);
  if (code == "sx") return Copy(record.total_without_tax_text);
  if (code == "tx") return Copy(record.tax_total_text);
  if (code == "mc") return Copy(record.client_address);
  if (code == "ve") return Copy(record.other_total_text);
  if (code == "om") return Copy(record.table_name);
  if (code == "pp") return Copy(record.total_per_person_text);
  if (code == "np") return Format("%d", record.people);
  if (code == "ip") return Format("%d", record.process_number);
  if (code == "a1") return Copy(record.attributes[0]);
  if (code == "a2") return Copy(record.attributes[1]);
  if (code == "a3") return Copy(record.attributes[2]);
  if (code == "st") return Copy(record.total_without_service_text);
  if (code == "ll") return Copy(record.client_town);
  if (code == "te") return Format("%12s", OtherMoney(record.change));
  if (code == "pe") return Format("%12s", OtherMoney(record.amount_paid));
  if (code == "og") return Format("%d", record.origin);
  if (code == "tn") return Format("%d", record.terminal);
  if (code == "dh") return record.signature;
  // The certificate number is the site's, kept in the settings file beside the audit file's.
  if (code == "sc") return ProgramSettings.GetString("SAFTCertificateNumber");
  if (code == "od") return Copy(record.other_table_name);
  if (code == "et") {
    if (record.time_of_day < 1) return {};
    // Whole days are dropped: 90000 seconds leave 3600, shown as "01:00".
    const int seconds = record.time_of_day % 86400;
    return Format("%02d:%02d", seconds / 3600, seconds % 3600 / 60);
  }
  if (code == "dn") return CopyName(record.copy_number);
  if (code == "dc") return GetDocumentKindName(record.document_kind);
  if (code == "rs") return Copy(record.note);
  return ExpandTableTemplateCode(code, record).value_or("");
}

}  // namespace

// Takes the month from 1 and the full year: 5, 3, 2024 gives "05/03/24", or "05/03/2024" with
// YEAR20.
std::string FormatTemplateDate(int day, int month, int year) {
  if (GetConfigInt("YEAR20") != 0) return Format("%02d/%02d/%04d", day, month, year);
  return Format("%02d/%02d/%02d", day, month, year % 100);
}

std::optional<std::string> ExpandTemplateCode(std::string_view letters,
                                              const DocumentPrintRecord& record) {
  const std::optional<int> number = CodeNumber(letters);
  if (!number) return std::nullopt;
  const std::string_view code = kCodes[*number];
  if (*number <= kLastCompanyCode) {
    PrintedFieldsMask |= 1u << *number;
    return CompanyText(*number);
  }
  // These stand in the list but print several lines, so they have no value; none sends
  // PrintTemplateText on to PrintTemplateBlock.
  if (code == "fp" || code == "ti" || code == "fm") return std::nullopt;
  // The bit tells that the template asked for the code, even when its value turns out empty.
  if (code == "nd") PrintedFieldsMask |= 1u << kDocumentNumberBit;
  if (code == "dh") PrintedFieldsMask |= 1u << kSignatureBit;
  if (code == "sc") PrintedFieldsMask |= 1u << kCertificationBit;
  return RecordCodeValue(code, record);
}

void PrintTemplateText(PrintJob& job, const TemplatePieces& line,
                       const DocumentPrintRecord& record) {
  std::string buffer;
  const auto append = [&](std::string_view text) {
    // Text beyond the limit is dropped: with 250 characters held, 5 of the next 10 fit. The inner
    // min keeps the unsigned subtraction from wrapping if a block code has grown the buffer past
    // the limit.
    buffer +=
        text.substr(0, kMostBufferedCharacters - std::min(buffer.size(), kMostBufferedCharacters));
  };
  const auto flush = [&] {
    if (!buffer.empty()) job.AddText(buffer);
    buffer.clear();
  };
  for (const TemplatePiece& piece : line) {
    if (piece.is_value) {
      append(piece.text);
      continue;
    }
    const std::string_view text = piece.text;
    for (std::size_t at = 0; at < text.size(); ++at) {
      // A code needs two characters after the backslash within the same piece, so a backslash just
      // before a tag does not combine with the tag's value.
      if (text[at] != '\\' || text.size() - at < 3) {
        append(text.substr(at, 1));
        continue;
      }
      const std::string_view letters = text.substr(at + 1, 2);
      if (const std::optional<std::string> value = ExpandTemplateCode(letters, record)) {
        append(*value);
        at += 2;
        continue;
      }
      const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(letters[0])));
      const bool digit = letters[1] >= '0' && letters[1] <= '9';
      if ((kind == 'S' || kind == 'B') && digit) {
        // The text so far must reach the job before the code: "ab\b1cd" becomes the text "ab",
        // code 21, then the text "cd".
        flush();
        const int number = letters[1] - '0';
        // Relies on the numbering of PrintJobCode: "\s3" is code 3 and "\b3" is code 23.
        job.AddCode(static_cast<PrintJobCode>(kind == 'S' ? number : 20 + number));
        at += 2;
        continue;
      }
      if (PrintTemplateBlock(job, letters, buffer, record)) {
        at += 2;
        continue;
      }
      // Only the backslash is taken, and its letters are read again as ordinary text, so an
      // unknown "\zz" prints unchanged. Doubling is no escape: "\\nd" prints a backslash and then
      // the document number.
      append("\\");
    }
  }
  flush();
  job.AddCode(PrintJobCode::kLineFeed);
}

std::optional<std::string> GetTagAttribute(std::string_view tag, std::string_view name) {
  const std::size_t end = tag.find("!>");
  if (end != std::string_view::npos) tag = tag.substr(0, end);
  bool quoted = false;
  for (std::size_t at = 0; at < tag.size(); ++at) {
    // Quoted text is passed over, so that the letters ID inside TYPE="UID" are not taken for the
    // ID attribute.
    if (tag[at] == '"') quoted = !quoted;
    if (quoted || !StartsWithIgnoringCase(tag.substr(at), name)) continue;
    std::size_t next = tag.find_first_not_of(' ', at + name.size());
    // The first unquoted match decides: if no equals sign and quoted value follow, the result is
    // none and no later match is tried.
    if (next == std::string_view::npos || tag[next] != '=') return std::nullopt;
    next = tag.find_first_not_of(' ', next + 1);
    if (next == std::string_view::npos || tag[next] != '"') return std::nullopt;
    const std::size_t close = tag.find('"', next + 1);
    if (close == std::string_view::npos) return std::nullopt;
    // An attribute written as "" is present but empty, which is not the same as none: an empty
    // MASK leaves nothing of the value.
    return std::string(tag.substr(next + 1, std::min(close - next - 1, kMostAttributeCharacters)));
  }
  return std::nullopt;
}

std::string AlignAndMask(std::string_view value, std::string_view align,
                         std::optional<std::string_view> mask) {
  if (!mask) return std::string(value);
  // Each # or @ takes one character of the value; the other mask characters are copied and take
  // none.
  const int width =
      static_cast<int>(std::ranges::count_if(*mask, [](char c) { return c == '#' || c == '@'; }));
  const std::string trimmed = StrTrim(std::string(value));
  const int length = static_cast<int>(trimmed.size());
  std::string aligned;
  if (EqualsIgnoringCase(align, "CENTER")) {
    // Centering cuts or pads on both sides: "ABCDE" in 3 places gives "BCD", and "AB" in 5 gives "
    // AB  ", the odd space going right.
    if (length >= width) {
      aligned = trimmed.substr((length - width) / 2, width);
    } else {
      aligned = std::string(width, ' ');
      aligned.replace((width - length) / 2, length, trimmed);
    }
  } else if (EqualsIgnoringCase(align, "RIGHT")) {
    // Keeps the end of a value that is too long, "12345" in 3 places giving "345", where left
    // alignment keeps its beginning.
    aligned = length < width ? std::string(width - length, ' ') + trimmed
                             : trimmed.substr(length - width);
  } else {
    aligned = trimmed.substr(0, width);
    aligned.resize(width, ' ');
  }
  std::string result;
  // Stays within the aligned text, which has exactly as many characters as the mask has places.
  // "57" aligned right under "@@@-##" is "   57" and becomes "000-57".
  std::size_t next = 0;
  for (const char c : *mask) {
    if (c == '#') {
      result += aligned[next++];
    } else if (c == '@') {
      const char taken = aligned[next++];
      result += taken == ' ' ? '0' : taken;
    } else {
      result += c;
    }
  }
  return result;
}

std::optional<TemplatePieces> ExpandFieldTags(std::string_view line,
                                              const DocumentPrintRecord& record) {
  // The cut comes before the search for tags, so a tag that loses its "!>" here is left as plain
  // text.
  line = line.substr(0, kMostLineCharacters);
  TemplatePieces pieces;
  std::size_t length = 0;
  // Template text and values share one limit, counted over all the pieces.
  const auto add = [&](std::string_view text, bool is_value) {
    text = text.substr(0, kMostLineCharacters - std::min(length, kMostLineCharacters));
    if (text.empty()) return;
    length += text.size();
    pieces.push_back({std::string(text), is_value});
  };
  for (;;) {
    const std::size_t open = line.find("<!");
    const std::size_t close = open == std::string_view::npos ? open : line.find("!>", open + 2);
    if (close == std::string_view::npos) {
      add(line, false);
      return pieces;
    }
    const std::string_view tag = line.substr(open, close + 2 - open);
    const std::optional<std::string> type = GetTagAttribute(tag, "TYPE");
    const std::optional<std::string> id = GetTagAttribute(tag, "ID");
    // One unreadable tag gives up the whole line, including the tags already expanded.
    if (!type || !id) return std::nullopt;
    std::optional<std::string> value;
    if (EqualsIgnoringCase(*type, "FIELD")) {
      value = GetRecordFieldValue(*id, record);
    } else if (EqualsIgnoringCase(*type, "FLAG")) {
      // Uses the first two characters of the ID. A block code gives none here, so the tag shows
      // its DEFAULT.
      value = ExpandTemplateCode(std::string_view(*id).substr(0, 2), record);
    } else if (EqualsIgnoringCase(*type, "UID")) {
      value = ExpandUidTag(tag, *id, record);
    } else {
      return std::nullopt;
    }
    // Kept in a variable because the view passed to AlignAndMask points into it.
    const std::optional<std::string> mask = GetTagAttribute(tag, "MASK");
    const std::string shown =
        value ? AlignAndMask(*value, GetTagAttribute(tag, "ALIGN").value_or("LEFT"),
                             mask ? std::optional<std::string_view>(*mask) : std::nullopt)
              : GetTagAttribute(tag, "DEFAULT").value_or("");
    add(line.substr(0, open), false);
    add(shown, true);
    // The search goes on behind the tag, so a value that contains "<!" is not expanded again.
    line = line.substr(close + 2);
  }
}

void PrintTemplateLine(PrintJob& job, std::string_view line, const DocumentPrintRecord& record) {
  const std::optional<TemplatePieces> expanded = ExpandFieldTags(line, record);
  // The fallback is marked as template text, so its backslash codes still work while its tags
  // print as written.
  PrintTemplateText(job, expanded.value_or(TemplatePieces{{std::string(line), false}}), record);
}
