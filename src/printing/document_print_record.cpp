/*
 * Converts the record to and from its fixed binary form. A single function, Layout, walks the
 * fields in stored order and is handed either a writer or a reader, so both directions keep the
 * same offsets. ToBytes and FromBytes only choose the direction and say where the two line counts
 * come from or go to.
 */
#include "printing/document_print_record.h"

namespace {

// Takes const references because ToBytes runs Layout over a const record; Reading has the same
// method names with references it can assign to.
struct Writing {
  ByteWriter out;
  void Int(const int& value) { out.I32(value); }
  void Real(const double& value) { out.Double(value); }
  void Text(const std::string& text, std::size_t size) { out.FixedText(text, size); }
  void Unused(std::size_t size) { out.Zeros(size); }
  void Count(const int& count) { out.I32(count); }
};

struct Reading {
  ByteReader in;
  void Int(int& value) { value = in.I32(); }
  void Real(double& value) { value = in.Double(); }
  void Text(std::string& text, std::size_t size) { text = in.FixedText(size); }
  // Read and dropped, to move past bytes that carry nothing.
  void Unused(std::size_t size) { in.FixedText(size); }
  void Count(int& count) { count = in.I32(); }
};

// The stored layout, field by field; the offsets are those that device messages rely on.
template <typename Io, typename Record>
void Layout(Io& io, Record& record, int& payments, int& tax_lines) {
  // Fields follow one another without alignment gaps: seven 4-byte numbers and 16 unused bytes put
  // `number` at byte 44 and `document_type` at 62. A changed size or order moves everything behind
  // it and breaks the total of 828.
  auto& time = record.date_time;
  for (auto* field : {&time.second, &time.minute, &time.hour, &time.day, &time.month, &time.year,
                      &time.weekday}) {
    io.Int(*field);
  }
  io.Unused(8 + 8);  // Day of year, daylight flag, then unused.
  io.Text(record.number, 18);
  io.Text(record.document_type, 32);
  io.Int(record.employee_code);
  io.Int(record.table_number);
  io.Text(record.table_name, 32);
  io.Int(record.client_number);
  io.Text(record.client_name, 32);
  io.Text(record.client_tax_number, 33);
  io.Text(record.client_address, 36);
  io.Text(record.client_town, 36);
  io.Text(record.total_text, 16);
  io.Text(record.other_total_text, 16);
  io.Text(record.converted_total_text, 16);
  io.Text(record.service_text, 16);
  io.Text(record.total_without_service_text, 16);
  io.Unused(32 + 4);  // Unused, then where the payment lines were referred to.
  io.Count(payments);
  io.Real(record.change);
  io.Real(record.amount_paid);
  io.Text(record.area_description, 32);
  io.Text(record.total_without_tax_text, 16);
  io.Text(record.tax_total_text, 16);
  io.Int(record.people);
  io.Text(record.total_per_person_text, 16);
  io.Int(record.process_number);
  for (auto& attribute : record.attributes) io.Text(attribute, 32);
  for (auto* field :
       {&record.first_request_session, &record.business_day, &record.meal, &record.store,
        &record.item_code, &record.origin, &record.terminal, &record.document_kind}) {
    io.Int(*field);
  }
  io.Text(record.signature, 5);
  io.Unused(4);  // The tax lines' reference.
  io.Count(tax_lines);
  io.Unused(4 + 4);  // The database row and its table.
  io.Text(record.other_table_name, 32);
  // Stored with `production` before `copy_number`, the reverse of their order in the struct.
  for (auto* field : {&record.other_table_number, &record.time_of_day, &record.production,
                      &record.copy_number, &record.area}) {
    io.Int(*field);
  }
  io.Text(record.note, 128);
}

}  // namespace

Bytes DocumentPrintRecord::ToBytes() const {
  Writing writing;
  int payments = static_cast<int>(this->payments.size());
  int taxes = static_cast<int>(tax_lines.size());
  Layout(writing, *this, payments, taxes);
  return writing.out.Take();
}

std::optional<DocumentPrintRecord> DocumentPrintRecord::FromBytes(ByteSpan bytes) {
  // Longer input is accepted, and what follows the record is ignored.
  if (bytes.size() < kDocumentPrintRecordSize) return std::nullopt;
  Reading reading{ByteReader(bytes)};
  DocumentPrintRecord record;
  // The counts land in the stored_ fields, as there are no lines to fill the lists with.
  Layout(reading, record, record.stored_payment_count, record.stored_tax_line_count);
  if (!reading.in.ok()) return std::nullopt;
  return record;
}
