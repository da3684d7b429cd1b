/*
 * Turns a tabela into an SMLnode tree of metadata and row elements and builds one back from such a
 * tree. Field types travel as short texts, written by TypeText and read by SpecOfTypeText, and
 * StoreText converts a value to the kind of its field. ImportXml sets the structure from the
 * metadata before it reads a row, and can hold the rows against a hash that starts with the result
 * of PartnerSignatureKey. FindRowAsXml and XmlToRow handle single rows of a table that exists
 * already.
 */
#include "tabledb/xml_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/code_page.h"
#include "core/dates.h"
#include "core/digest.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"

namespace {

constexpr int kDefaultTextWidth = 64;
constexpr std::size_t kLongestFieldName = 91;
// The signed text is held in 64 bytes with its terminator, after the 34-character phrase and two
// separators.
constexpr std::size_t kLongestPartnerTexts = 27;

// Widths of numbers and key marks are not written, so a number with 2 decimals goes out as FLOAT
// and comes back with the fixed sizes of SpecOfTypeText.
std::string TypeText(const FieldSpec& spec) {
  switch (spec.type) {
    case FieldType::kText: return Format("STRING(%d)", spec.width);
    case FieldType::kDate: return "DATE";
    default: return spec.decimals > 0 ? "FLOAT" : "INTEGER";
  }
}

std::optional<FieldSpec> SpecOfTypeText(std::string_view type) {
  if (type.empty()) return std::nullopt;
  switch (std::toupper(static_cast<unsigned char>(type[0]))) {
    case 'D': return FieldSpec{FieldType::kDate, 10};
    case 'F': return FieldSpec{FieldType::kNumber, 10, 10};
    case 'I': return FieldSpec{FieldType::kNumber, 10};
    case 'S': {
      const std::size_t open = type.find('(');
      // atoi stops at the closing bracket: "STRING(20)" gives 20. No bracket, no digits or 0 leads
      // to 64.
      const int width =
          open == type.npos ? 0 : std::atoi(std::string(type.substr(open + 1)).c_str());
      return FieldSpec{FieldType::kText, width > 0 ? width : kDefaultTextWidth};
    }
    default: return std::nullopt;
  }
}

void StoreText(const tabela& table, Record& record, int field, std::string_view text) {
  const FieldDef& def = table.GetFieldDef(field);
  switch (def.kind()) {
    case ValueKind::kDouble:
      record.SetDouble(field, std::strtod(std::string(text).c_str(), nullptr));
      break;
    case ValueKind::kInteger: {
      // An ISO date in a number field is that day's number; otherwise 010 is octal, as partners
      // write it.
      if (text.size() > 4 && std::isdigit(static_cast<unsigned char>(text[0])) && text[4] == '-') {
        // If the date does not parse, the text falls through to strtoll, which stops at the dash:
        // "2024-xx" becomes 2024.
        if (const std::optional<DayNumber> day = TryParseIsoDate(text)) {
          record.SetInt(field, *day);
          break;
        }
      }
      record.SetInt(field, std::strtoll(std::string(text).c_str(), nullptr, 0));
      break;
    }
    case ValueKind::kText: {
      // Converted before it is cut, as the width counts bytes of the own text, and a letter may
      // take more bytes in UTF-8.
      std::string own = Utf8ToOwnText(text);
      if (std::ssize(own) > def.spec.width) own.resize(def.spec.width);
      record.SetText(field, StrTrim(own));
      break;
    }
  }
}

}  // namespace

// An empty result means that no key can be made; the caller must refuse then, as ImportXml does.
// With a 10-character date, the partner id can have 17 characters at most, as 17 + 10 = 27.
std::string PartnerSignatureKey(std::string_view partner_id, std::string_view valid_thru) {
  const std::string phrase = ProgramSettings.GetString(kPartnerSigningPhraseKey);
  if (phrase.empty() || partner_id.size() + valid_thru.size() > kLongestPartnerTexts) return {};
  return Md5Hex(Format("%s~%s~%s", phrase, partner_id, valid_thru));
}

void tabela::ExportXml(SMLnode& element) const {
  element.Clear(true);
  SMLnode& metadata = element.AddElement("metadata");
  for (int field = 0; field < field_count(); ++field) {
    metadata.AddText(GetFieldShortName(field), TypeText(GetFieldDef(field).spec));
  }
  SMLnode& rowset = element.AddElement("rowset");
  for (const RowView row : *this) RowToXml(row, rowset.AddElement("row"));
}

void tabela::RowToXml(RowView row, SMLnode& element) const {
  element.Clear(true);
  for (int field = 0; field < field_count(); ++field) {
    std::string text = row.Text(field);
    if (text.size() > 255) text.resize(255);
    element.AddText(GetFieldShortName(field), text);
  }
}

bool tabela::CreateFromXmlFields(std::string_view name, const SMLnode& structure) {
  // Dots divide folders in the table's path, so a leading, trailing or doubled dot would leave a
  // part without a name.
  const bool plain_name = !name.empty() && name.front() != '.' && name.back() != '.' &&
                          name.find("..") == std::string_view::npos &&
                          std::ranges::all_of(name, [](char character) {
                            return std::isalnum(static_cast<unsigned char>(character)) ||
                                   character == '_' || character == '.';
                          });
  if (!plain_name) return false;
  std::vector<FieldDef> defs;
  for (const SMLnode& child : structure) {
    std::string type = StrTrim(child.Text());
    bool key = false;
    // "DATE KEY" gives the type "DATE" and a key field. A bare "KEY" is too short to match and
    // then fails as an unknown type.
    if (type.size() > 4 &&
        EqualsIgnoringCase(std::string_view(type).substr(type.size() - 4), " KEY")) {
      key = true;
      type = StrTrim(std::string_view(type).substr(0, type.size() - 4));
    }
    std::optional<FieldSpec> spec = SpecOfTypeText(type);
    // Returns before the assignment at the end, so a bad structure leaves the table as it was.
    if (!spec || child.name().empty()) return false;
    spec->key = key;
    defs.push_back({child.name().substr(0, kLongestFieldName), *spec});
  }
  if (defs.empty()) return false;
  *this = tabela(name, tabela(std::move(defs)));
  return true;
}

bool FindRowAsXml(const tabela& table, const SMLnode& key_data, SMLnode& element) {
  const std::span<const int> keys = table.schema()->keys();
  if (keys.empty() || key_data.ChildCount() == 0) return false;
  std::vector<FieldValue> values;
  // Key values are matched by position, not by element name. Children beyond the last key field
  // are ignored, and with fewer children only the leading key fields get a value.
  for (int index = 0; index < key_data.ChildCount() && index < std::ssize(keys); ++index) {
    const std::string text = key_data.Child(index)->Text();
    switch (table.GetFieldDef(keys[index]).kind()) {
      case ValueKind::kDouble: values.emplace_back(std::strtod(text.c_str(), nullptr)); break;
      case ValueKind::kInteger:
        values.emplace_back(static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 0)));
        break;
      case ValueKind::kText: values.emplace_back(Utf8ToOwnText(text)); break;
    }
  }
  const std::optional<RowView> row = table.FindByKey(values);
  if (!row) return false;
  table.RowToXml(*row, element);
  return true;
}

bool tabela::ImportXml(SMLnode& document, bool check_signature, bool consume) {
  // Cleared first, so a false result leaves the table without rows, even when only the signature
  // is missing.
  Clear();
  std::optional<Md5Context> hash;
  std::string expected_hash;
  if (check_signature) {
    const SMLnode* signature = document.FindChild("signature");
    if (signature == nullptr) return false;
    const std::string key =
        PartnerSignatureKey(signature->GetText("partnerid"), signature->GetText("validthru"));
    if (key.empty()) return false;
    expected_hash = signature->GetText("hash");
    hash.emplace(Md5Init());
    Md5Update(*hash, AsBytes(key));
  }

  const SMLnode* metadata = document.FindChild("metadata");
  if (metadata == nullptr) return false;
  std::vector<FieldDef> defs;
  for (const SMLnode& leaf : *metadata) {
    const std::optional<FieldSpec> spec = SpecOfTypeText(leaf.Text());
    if (!spec) return false;
    defs.push_back({leaf.name().substr(0, kLongestFieldName), *spec});
  }
  SetStructure(std::move(defs));

  // Where the rows are is decided before anything is removed: in "rowset", or, without one, in
  // the document itself when its second child is a row. Only elements named "row" are rows.
  SMLnode* rowset = document.FindChild("rowset");
  if (rowset == nullptr) {
    const SMLnode* second = document.Child(1);
    if (second != nullptr && second->IsNamed("row")) rowset = &document;
  }
  if (consume) document.RemoveChild(metadata);

  if (rowset != nullptr) {
    for (int index = 0; index < rowset->ChildCount();) {
      const SMLnode& element = *rowset->Child(index);
      if (!element.IsNamed("row")) {
        ++index;
        continue;
      }
      Record record = NewRecord();
      for (const SMLnode& leaf : element) {
        const std::string text = leaf.Text();
        // Hashed as it stands in the tree, before StoreText converts or cuts it; rows and leaves
        // count in document order.
        if (hash) Md5Update(*hash, AsBytes(text));
        const int field = FieldIndex(leaf.name());
        if (field == kNoField) break;
        StoreText(*this, record, field, text);
      }
      static_cast<void>(Insert(record));
      if (consume) {
        // The next child moves into this index, so it must not advance here.
        rowset->RemoveChildAt(index);
      } else {
        ++index;
      }
    }
  }

  // A document without rows is compared too: a forged signature must not empty a table.
  if (hash && Md5DigestToHex(Md5Final(*hash)) != expected_hash) {
    // The rows went in before the hash was complete, so they are taken out again. With consume,
    // the document has lost its rows by then.
    Clear();
    return false;
  }
  return true;
}

// Fields without a child keep the value that the record had, unknown names are skipped, and of two
// children with one name the last counts.
void XmlToRow(const tabela& table, const SMLnode& element, Record& record) {
  for (const SMLnode& child : element) {
    const int field = table.FieldIndex(child.name());
    if (field != kNoField) StoreText(table, record, field, child.Text());
  }
}
