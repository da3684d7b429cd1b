/*
 * Packs a table into a binary image, stores it through the journal and loads it back. Storing goes
 * from SaveAndNotify through StoreTables, Pack and WriteTempFiles, which can also update the
 * table's record in its area's summary file. A failed store rolls back, and PutBackAsStored
 * reloads the image kept in `held_image`. At startup the summaries let closed tables be listed
 * without reading their images. Images that arrive as written files or network messages go through
 * the same LoadFromPacked.
 */
#include "service/tables/table_image.h"

#include <cstdio>
#include <set>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/path.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/set.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

// Packed lines keep 16 bits of their table's number.
constexpr int kPackedTableModulo = 65536;
constexpr int kFirstSelfConsumptionBase = 1000000;
constexpr std::size_t kMostTablesGrownAtOnce = 10000;

// ReadState must read the same fields in the same order and widths, as the image carries no field
// names; the same holds for WriteOpening and ReadOpening.
void WriteState(ByteWriter& out, const MesaState& state) {
  out.I32(state.open ? 1 : 0)
      .I32(static_cast<std::int32_t>(state.opened_at))
      .I32(state.opening_mark ? 1 : 0)
      .I32(state.number)
      .I32(state.area)
      .I32(state.times_opened)
      .I32(state.change_counter)
      .Double(state.day_total)
      .I32(state.day_seconds)
      .I32(state.day_people)
      .I32(state.request_count)
      .I32(state.subtotal_printed ? 1 : 0)
      .FixedText(state.fiscal_tax_number, kFiscalTaxNumberSize)
      .FixedText(state.fiscal_name, kFiscalTextSize)
      .FixedText(state.fiscal_address, kFiscalTextSize);
}

// Does not check for a short image itself: LoadFromPacked asks in.ok() after the whole head is
// read.
MesaState ReadState(ByteReader& in) {
  MesaState state;
  state.open = in.I32() != 0;
  state.opened_at = in.I32();
  state.opening_mark = in.I32() != 0;
  state.number = in.I32();
  state.area = in.I32();
  state.times_opened = in.I32();
  state.change_counter = in.I32();
  state.day_total = in.Double();
  state.day_seconds = in.I32();
  state.day_people = in.I32();
  state.request_count = in.I32();
  state.subtotal_printed = in.I32() != 0;
  state.fiscal_tax_number = in.FixedText(kFiscalTaxNumberSize);
  state.fiscal_name = in.FixedText(kFiscalTextSize);
  state.fiscal_address = in.FixedText(kFiscalTextSize);
  return state;
}

void WriteOpening(ByteWriter& out, const DocumentHeaderRow& row) {
  out.I32(row.process)
      .I32(row.doc_date)
      .I32(row.shift)
      .I32(row.abs_number)
      .FixedText(row.opening_hour, kTimeSize)
      .FixedText(row.closing_hour, kTimeSize)
      .I32(row.local)
      .I32(row.table_id)
      .I32(row.opening_emp)
      .I32(row.closing_emp)
      .I32(row.doc_type)
      .I32(row.doc_number)
      .Double(row.total)
      .I32(row.persons)
      .I32(row.client_code)
      .I32(row.atr1)
      .I32(row.atr2)
      .I32(row.atr3)
      .I32(row.atr4)
      .I32(row.canceled ? 1 : 0);
}

DocumentHeaderRow ReadOpening(ByteReader& in) {
  DocumentHeaderRow row;
  row.process = in.I32();
  row.doc_date = in.I32();
  row.shift = in.I32();
  row.abs_number = in.I32();
  row.opening_hour = in.FixedText(kTimeSize);
  row.closing_hour = in.FixedText(kTimeSize);
  row.local = in.I32();
  row.table_id = in.I32();
  row.opening_emp = in.I32();
  row.closing_emp = in.I32();
  row.doc_type = in.I32();
  row.doc_number = in.I32();
  row.total = in.Double();
  row.persons = in.I32();
  row.client_code = in.I32();
  row.atr1 = in.I32();
  row.atr2 = in.I32();
  row.atr3 = in.I32();
  row.atr4 = in.I32();
  row.canceled = in.I32() != 0;
  return row;
}

// A packed line names its table by 16 bits; the lines of this table get its full number back.
void RestoreTableNumbers(ListaDetalhe& list, int table_number) {
  if (table_number < kPackedTableModulo) return;
  list.ForEachLine([table_number](LineData& part) {
    // Table 70000 is packed as 70000 - 65536 = 4464, so parts marked 4464 become 70000 again;
    // parts marked with another number are left alone.
    if (part.table == table_number % kPackedTableModulo) part.table = table_number;
  });
}

struct AreaMembers {
  int first = 0;
  int last = 0;
};

std::optional<AreaMembers> MembersOf(const AreaRow& area) {
  const Set tables(area.tables);
  const auto first = tables.First();
  const auto last = tables.Max();
  if (!first || !last) return std::nullopt;
  return AreaMembers{*first, *last};
}

std::size_t SummarySize(const AreaMembers& members) {
  // There is a record for each number from first to last, gaps included: tables 10 and 20 alone
  // need 11 records. A record's place thus follows from the number alone.
  return kSummaryHeadSize +
         kSummaryRecordSize * static_cast<std::size_t>(members.last - members.first + 1);
}

// kNone: no summary is used. kValid: dated today. kOtherDay: well formed but from another day.
// kRebuild: wrong size, magic or version.
enum class SummaryCondition { kNone, kValid, kOtherDay, kRebuild };

}  // namespace

// Table 7 gives temp\gtrl0007.000; a number of more than four digits is written in full.
// TableOfImagePath reads the number back from this form.
std::string TableImagePath(int table_number) { return Format("temp\\gtrl%04d.000", table_number); }
std::string TableSummaryPath(int area_code) { return Format("temp\\gtrllc%02d.000", area_code); }

std::optional<Bytes> Mesa::Pack() const {
  const Mesa& table = *this;
  ByteWriter out;
  // The first 8 bytes stay zero here and LoadFromPacked skips them; in a table-changed message
  // bytes 1 to 4 hold the table number.
  out.Zeros(8).U32(kTableImageMagic).I32(GetLogicDate());
  WriteState(out, table.state);
  WriteOpening(out, table.opening);
  out.Double(table.opening.total).FixedText(table.name, kTableNameSize);
  if (!table.lines.Serialize(out) || !table.cancellations.Serialize(out)) return std::nullopt;
  return out.Take();
}

// Replaces the table's contents by those of an image and returns how many bytes were read.
// Everything is read into `loaded` first, so an image that is foreign or cut short returns nothing
// and leaves the table untouched.
std::optional<std::size_t> Mesa::LoadFromPacked(ByteSpan image) {
  Mesa& table = *this;
  ByteReader in(image);
  in.Skip(8);
  if (in.U32() != kTableImageMagic || !in.ok()) return std::nullopt;
  const DayNumber packed_on = in.I32();
  Mesa loaded;
  loaded.state = ReadState(in);
  loaded.opening = ReadOpening(in);
  const double total = in.Double();
  loaded.name = in.FixedText(kTableNameSize);
  if (!in.ok() || !loaded.lines.Deserialize(in) || !loaded.cancellations.Deserialize(in)) {
    return std::nullopt;
  }

  table.Clear();
  // The record keeps its own area, and its own number, which orders the table list.
  const int own_area = table.area();
  const int own_number = table.number();
  table.state = std::move(loaded.state);
  table.state.area = own_area;
  table.state.number = own_number;
  // The bill survives a change of business day, but the day's counters start again.
  if (packed_on != GetLogicDate()) {
    table.state.times_opened = 0;
    table.state.day_total = 0;
    table.state.day_seconds = 0;
    table.state.day_people = 0;
  }
  table.opening = loaded.opening;
  table.opening.total = total;
  table.name = std::move(loaded.name);
  table.lines = std::move(loaded.lines);
  table.cancellations = std::move(loaded.cancellations);
  RestoreTableNumbers(table.lines, table.number());
  RestoreTableNumbers(table.cancellations, table.number());

  // A held table loads only what was stored: a store that fails later puts this back.
  if (table.lock_count == 1 && !table.detached) {
    table.held_image = Bytes(image.begin(), image.end());
    // False, so that StoreTables writes the table even if it still equals this image.
    table.held_image_written = false;
  }
  table.NotifyWatches();
  NotifyTableChanged(table.number());
  table.state.change_counter += 1;
  return in.position();
}

TableSummary SummaryOf(const Mesa& table) {
  return {.open = table.state.open,
          .day_seconds = table.state.day_seconds & 0xffffff,
          .times_opened = table.state.times_opened & 0xffff,
          .day_people = table.state.day_people & 0xffff,
          .day_total = table.state.day_total};
}

// Lays out 16 bytes, with the seconds split into a high byte and a low 16 bits: 100000 is stored
// as 1 and 34464, and UnpackSummary gets back 1 * 65536 + 34464.
Bytes PackSummary(const TableSummary& summary) {
  ByteWriter out;
  out.U8(summary.open ? 1 : 0)
      .U8(static_cast<std::uint8_t>(summary.day_seconds >> 16))
      .U16(static_cast<std::uint16_t>(summary.day_seconds))
      .U16(static_cast<std::uint16_t>(summary.times_opened))
      .U16(static_cast<std::uint16_t>(summary.day_people))
      .Double(summary.day_total);
  return out.Take();
}

TableSummary UnpackSummary(ByteSpan record) {
  ByteReader in(record);
  TableSummary summary;
  summary.open = in.U8() != 0;
  const int high = in.U8();
  summary.day_seconds = high << 16 | in.U16();
  summary.times_opened = in.U16();
  summary.day_people = in.U16();
  summary.day_total = in.Double();
  // A record too short to read gives a default summary rather than half-read values.
  return in.ok() ? summary : TableSummary{};
}

// Image and summary record go in one transaction, so that they are stored together. Leaving before
// Commit, as on a failed change, undoes what was recorded.
bool Mesa::WriteTempFiles(const Bytes& image) const {
  const Mesa& table = *this;
  Transaction transaction;
  if (!RecordJournalChange({.path = TableImagePath(table.number()),
                            .mode = WriteMode::kWholeFile,
                            .offset = 0,
                            .data = image})) {
    return false;
  }
  const auto area = gtrltloc.FindByKey(table.area());
  if (area && area->mloc_autf.Has(AreaOption::kFastTableLoading)) {
    const auto members = MembersOf(*area);
    // An area that no longer covers the number keeps its summary as it is.
    if (members && table.number() >= members->first && table.number() <= members->last) {
      // With an area starting at 10, table 12 has the third record, two records past the head.
      const auto offset = kSummaryHeadSize + kSummaryRecordSize * (table.number() - members->first);
      if (!RecordJournalChange({.path = TableSummaryPath(area->code),
                                .mode = WriteMode::kInPlace,
                                .offset = static_cast<std::uint32_t>(offset),
                                .data = PackSummary(SummaryOf(table))})) {
        return false;
      }
    }
  }
  return transaction.Commit();
}

std::optional<Bytes> Mesa::SaveTempFiles() const {
  std::optional<Bytes> image = Pack();
  if (!image || !WriteTempFiles(*image)) return std::nullopt;
  return image;
}

// Stores the tables together or not at all. A return before the commit rolls back, and the handler
// then puts the held tables back as they were stored.
bool StoreTables(std::span<Mesa* const> tables) {
  // By number: the commit may wait, and the other work that it runs may change the list.
  std::vector<int> numbers;
  for (const Mesa* table : tables) numbers.push_back(table->number());
  std::vector<std::pair<int, Bytes>> written;
  Transaction transaction;
  OnRollback([numbers] {
    for (const int number : numbers) {
      if (Mesa* table = FindMesa(number)) table->PutBackAsStored();
    }
  });
  for (Mesa* table : tables) {
    if (table->detached) return false;
    std::optional<Bytes> image = table->Pack();
    if (!image) {
      LogMessage(LogClass::kData, 1, "table %d cannot be packed", table->number());
      return false;
    }
    // Skipped when the image held was written by an earlier store and nothing has changed since.
    if (table->held_image_written && table->held_image == image) continue;
    if (!table->WriteTempFiles(*image)) return false;
    written.emplace_back(table->number(), std::move(*image));
  }
  // Committed even when nothing was written, as leaving would undo the level and put back.
  if (written.empty()) return transaction.Commit();
  // Waits for the commit, so that held_image does not take contents that may still be rolled back.
  // A table gone from the list or not held exactly once by then is passed over.
  AfterCommit([written] {
    for (const auto& [number, image] : written) {
      Mesa* table = FindMesa(number);
      if (table == nullptr || table->lock_count != 1) continue;
      table->held_image = image;
      table->held_image_written = true;
    }
  });
  return transaction.Commit();
}

void Mesa::PutBackAsStored() {
  if (lock_count != 1 || !held_image) return;
  // A copy, because LoadFromPacked replaces held_image, and the span it reads must not point into
  // that field.
  const Bytes image = *held_image;
  if (!LoadFromPacked(image)) return;
  if (!is_open()) name.clear();
  LogMessage(LogClass::kData, 1, "table %d put back as stored: %d lines, %s", number(),
             lines.size(), FormatMoney(total()));
}

// Returns false only when a store was due and failed; a detached table counts as failed. The
// watches and the change notice run in either case, after a rollback too, so screens show what the
// table now holds.
bool Mesa::SaveAndNotify(bool store) {
  bool stored = true;
  // A pending close turns off the store for this one call, which then returns true.
  if (close_pending) {
    store = false;
    close_pending = false;
  }
  if (store) {
    Mesa* const self = this;
    stored = !detached && StoreTables({&self, 1});
  }
  NotifyWatches();
  NotifyTableChanged(number());
  state.change_counter += 1;
  return stored;
}

// A missing or empty file leaves the table as it was, but for the name of a closed one. A damaged
// file is logged and removed, so it is not tried again at the next start.
void Mesa::LoadTempFile() {
  Mesa& table = *this;
  const std::string path = TableImagePath(table.number());
  const auto contents = ReadAcknowledgedFile(path);
  if (!contents || contents->empty()) return;
  if (!table.LoadFromPacked(AsBytes(*contents))) {
    LogMessage(LogClass::kData, 1, "Damaged table image %s removed", path);
    NetRemoveFile(path);
  }
  if (!table.is_open()) table.name.clear();
}

// Fills the table list from the areas and brings their summaries up to date. It can run again on a
// filled list: tables already there keep their contents and only take the area's self-consumption
// flag. `first_phase` affects the reserving and shrinking of the list alone.
void BuildTableListAtStartup(bool first_phase) {
  int base = kFirstSelfConsumptionBase;

  std::set<int> configured;
  for (const AreaRow& area : gtrltloc) {
    for (const int number : Set(area.tables)) {
      if (number >= 100000) break;
      configured.insert(number);
    }
  }
  bool asking = true;
  ForEachMesa([&](Mesa& table) {
    if (!asking || configured.contains(table.number())) return;
    if (AskOkCancel("Must start-up program to erase tables. Do you want to start-up now?")) {
      ShutdownProgram();
    }
    asking = false;
  });

  const DayNumber today = GetLogicDate();
  for (const AreaRow& area : gtrltloc) {
    const Set tables(area.tables);
    const auto members = MembersOf(area);
    SummaryCondition condition = SummaryCondition::kNone;
    std::string summary;
    if (area.mloc_autf.Has(AreaOption::kFastTableLoading) && members) {
      summary = ReadWholeFile(TableSummaryPath(area.code)).value_or("");
      ByteReader head(AsBytes(summary));
      const std::uint32_t magic = head.U32();
      const std::uint32_t version = head.U32();
      const DayNumber date = static_cast<DayNumber>(head.I32());
      // The size must match exactly, as records are later cut out of `summary` at computed
      // offsets.
      if (summary.size() != SummarySize(*members) || magic != kSummaryMagic ||
          version != kSummaryVersion) {
        condition = SummaryCondition::kRebuild;
        // A blank buffer of the right size, so that the tables' records can be put in their places
        // below.
        summary.assign(SummarySize(*members), '\0');
      } else {
        condition = date == today ? SummaryCondition::kValid : SummaryCondition::kOtherDay;
      }
    }
    if (first_phase) {
      ReserveTableList(std::min<std::size_t>(
          TableListCount() + static_cast<std::size_t>(std::max<std::int64_t>(tables.Count(), 0)),
          kMostTablesGrownAtOnce));
    }
    const bool self_consumption = area.mloc_autf.Has(AreaOption::kSelfConsumptionArea);
    // The base ends as one less than the lowest first table of the self-consumption areas: with
    // areas from 5000 and 8000 it is 4999; with none, 999999.
    if (self_consumption && members && members->first < base) base = members->first;

    for (const int number : tables) {
      // Leaving the loop counts on the set giving its numbers in rising order.
      if (number > kHighestTableNumber) break;
      if (number < 1) continue;
      const std::size_t offset =
          members ? kSummaryHeadSize + kSummaryRecordSize * (number - members->first) : 0;
      if (Mesa* existing = FindMesa(number)) {
        existing->self_consumption = self_consumption;
      } else {
        auto table = std::make_unique<Mesa>();
        // Reset comes before loading: the image's path is built from the number, and
        // LoadFromPacked keeps the record's own number and area.
        table->Reset(number, area.code, false);
        table->self_consumption = self_consumption;
        const TableSummary recorded =
            condition == SummaryCondition::kValid || condition == SummaryCondition::kOtherDay
                ? UnpackSummary(AsBytes(summary).subspan(offset, kSummaryRecordSize))
                : TableSummary{};
        // A bill left open over the day close is read from its image all the same.
        if (condition == SummaryCondition::kNone || condition == SummaryCondition::kRebuild ||
            recorded.open) {
          table->LoadTempFile();
        } else if (condition == SummaryCondition::kValid) {
          // A table closed in today's summary takes its counters from there and its image is not
          // read. One closed in another day's summary stays as Reset left it.
          table->state.open = false;
          table->state.times_opened = recorded.times_opened;
          table->state.day_seconds = recorded.day_seconds;
          table->state.day_people = recorded.day_people;
          table->state.day_total = recorded.day_total;
        }
        AddMesa(std::move(table));
      }
      if (condition == SummaryCondition::kRebuild || condition == SummaryCondition::kOtherDay) {
        const Bytes record = PackSummary(SummaryOf(*FindMesa(number)));
        summary.replace(offset, record.size(), AsText(record));
      }
      QuickScheduler();
    }
    // The server alone writes the file. Dated today, it counts as kValid at another start on the
    // same day.
    if (IsServerTerminal() &&
        (condition == SummaryCondition::kRebuild || condition == SummaryCondition::kOtherDay)) {
      ByteWriter head;
      head.U32(kSummaryMagic).U32(kSummaryVersion).I32(today);
      summary.replace(0, kSummaryHeadSize, AsText(head.bytes()));
      if (!ReplaceFile(TableSummaryPath(area.code), summary)) {
        LogMessage(LogClass::kData, 1, "Cannot write %s", TableSummaryPath(area.code));
      }
    }
  }
  if (first_phase) ShrinkTableList();
  SetSelfConsumptionBase(base - 1);
}

std::optional<int> TableOfImagePath(std::string_view path) {
  const std::string name = ExtractFileName(path);
  int number = 0;
  char tail[8] = {};
  // Accepts temp\gtrl0012.000 as 12; a summary such as temp\gtrllc03.000 fails, since no digit
  // follows gtrl.
  if (std::sscanf(name.c_str(), "gtrl%d.%3s", &number, tail) != 2 || std::string(tail) != "000") {
    return std::nullopt;
  }
  if (!MatchesPattern(ExtractFolder(path), "temp")) return std::nullopt;
  return number;
}

// Brings the table in memory in line with an image just written. Another kind of file, a number
// not in the list or a damaged image is ignored.
void OnTableFileWritten(std::string_view path, ByteSpan data) {
  const std::optional<int> number = TableOfImagePath(path);
  if (!number) return;
  Mesa* table = FindMesa(*number);
  if (table == nullptr || !table->LoadFromPacked(data)) return;
  LogMessage(LogClass::kNet, 1, "table %d as stored on the server: %d lines, %s", *number,
             table->lines.size(), FormatMoney(table->total()));
}

void HandleTableChanged(const NetMessage& message) {
  if (message.source == POSTO || message.body.size() < 8) return;
  ByteReader in(message.body);
  in.Skip(1);
  const int number = static_cast<int>(in.U32());
  // The whole body goes on, as its first 8 bytes stand where the image has its zeros. A body
  // without a valid image is refused there and changes nothing.
  if (Mesa* table = FindMesa(number)) static_cast<void>(table->LoadFromPacked(message.body));
}
