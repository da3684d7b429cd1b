#include "interfaces/data_packet_import.h"

#include <algorithm>
#include <array>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/sml.h"
#include "core/text.h"
#include "interfaces/xml_import_file.h"
#include "service/ticket_campaigns.h"
#include "shop/daily_meals.h"
#include "shop/param_table.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/data_conversions.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/open_tables.h"
#include "tabledb/query/run_query.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::array<std::string_view, 8> kSpecialNames = {
    "TABLENAME",   "LOCAL",     "LOCALSETTING",      "FASTPAGE",
    "AUTOPRODUCT", "EXCLUSION", "HAPPYHOUR_PRODUCT", "PARAM"};
// The tables that go first, in this order: the areas' settings only ever set options, because the
// areas' own import sets their option words anew.
constexpr std::array<std::string_view, 5> kImportOrder = {"PARAM", "TABLENAME", "LOCAL",
                                                          "LOCALSETTING", "FASTPAGE"};
// A payment method that every site has, hidden, for the imports that name it.
constexpr int kHiddenPaymentMethod = 100000;

std::optional<long long> last_import;

int ImportRank(std::string_view name) {
  for (std::size_t rank = 0; rank < kImportOrder.size(); ++rank) {
    if (EqualsIgnoringCase(name, kImportOrder[rank])) return static_cast<int>(rank);
  }
  return static_cast<int>(kImportOrder.size());
}

// Runs a query on the table; none when the query refuses it, which has been queued.
std::optional<tabela> Converted(const tabela& table, std::string_view query) {
  QueryResult result = RunQuery(query, nullptr, {&table});
  if (!result) return std::nullopt;
  return std::move(result.table());
}

// Older layouts of eight configuration tables get today's field names.
void RenameOlderLayout(tabela& table, std::string_view target) {
  std::string_view query;
  if (table.field_count() > 0 && table.GetFieldDef(0).name == "prom_part") {
    query = "NameFields(Query(0),menu_code,product_pos,product_code,cost)";
  } else if (table.field_count() > 2 && table.GetFieldDef(2).name == "sugere") {
    query = "NameFields(Query(0),code,tax,sugest,name,used)";
  } else if (table.field_count() > 2 && table.GetFieldDef(2).name == "sigla") {
    query = "NameFields(Query(0),code,name,sigla,used)";
  } else if (target == "iva") {
    query = "NameFields(Query(0),code,tax)";
  }
  if (query.empty()) return;
  if (std::optional<tabela> renamed = Converted(table, query)) table = std::move(*renamed);
}

bool Write(const tabela& rows, TableAction mode, tabela& target) {
  return WriteResultToTable(rows, mode, target);
}

bool WriteQuery(const tabela& table, std::string_view query, TableAction mode, tabela& target) {
  const std::optional<tabela> rows = Converted(table, query);
  return rows && Write(*rows, mode, target);
}

// The per-area key of a field of the areas' table: LOCLIM with `table_limit`, and the others alike.
constexpr std::string_view kAreaKeyQuery =
    "NameFields(Select(LeftJoin(AddRPNField(Query(0),dummy,1),AddRecord(Unite(Field(dummy,N,1,6,0),"
    "Field(tipo,C,0,6,0)),1,LOCLIM),dummy,dummy),code,tipo,table_limit),codigo,tipo,dscr)";

std::string AreaKeyQuery(std::string_view key, std::string_view field) {
  std::string query(kAreaKeyQuery);
  query.replace(query.find("LOCLIM"), 6, key);
  query.replace(query.find("table_limit"), 11, field);
  return query;
}

bool ImportAreas(const tabela& table) {
  if (!WriteQuery(table,
                  "NameFields(Select(AddRPNField(Query(0),local,code,NEG),local,table_name,table_"
                  "name_offset),local,nome,offset)",
                  TableAction::kInsertUpdate, gtrltali) ||
      !gtrltali.Save()) {
    return false;
  }
  bool written = WriteQuery(table, AreaKeyQuery("LOCLIM", "table_limit"),
                            TableAction::kInsertUpdate, gtrlsc01);
  if (table.FieldIndex("invoice_limit") != kNoField) {
    written &= WriteQuery(table, AreaKeyQuery("MINFAC", "invoice_limit"),
                          TableAction::kInsertUpdate, gtrlsc01);
  }
  if (table.FieldIndex("service_tax") != kNoField) {
    written &= WriteQuery(table, AreaKeyQuery("TXSERV", "service_tax"), TableAction::kInsertUpdate,
                          gtrlsc01);
  }
  if (!written || !gtrlsc01.Save()) return false;
  return WriteQuery(
             table,
             "LeftJoin(Query(0),AddRecord(Unite(Field(tipo_interno,N,1,6,0),Field(mloc_autf,"
             "N,0,10,0),Field(mloc_aut2,N,0,10,0)),0,        0,   0,1,0x0010000,   0,2,     "
             "   0,0x02,3,0x0001000,   0,4,0x0000100,   0,5,        0,0x08,6,        0,0x10),"
             "local_type, tipo_interno)",
             TableAction::kReplace, gtrltloc) &&
         gtrltloc.Save();
}

// What an area's numbered setting sets.
struct SettingOption {
  AreaOption first = {};
  AreaOption2 second = {};
  bool AreaRow::*logical = nullptr;
  bool direct_tax = false;
};

std::optional<SettingOption> OptionOfSetting(int setting) {
  using O = AreaOption;
  using O2 = AreaOption2;
  static const std::array<SettingOption, 34> kOptions = {{
      {.first = O::kSubtotalOnRequest},
      {.first = O::kSubtotalOnPartialPayment},
      {.logical = &AreaRow::mloc_cmco},
      {.first = O::kSubtotalOnCancellation},
      {.first = O::kSubtotalOnClose},
      {.first = O::kReceiptOnPartialPayment},
      {.first = O::kReceiptOnClosing},
      {.first = O::kRequestClosesTableOnTerminal},
      {.logical = &AreaRow::mloc_fcom},
      {.direct_tax = true},
      {.first = O::kVatNotIncluded},
      {.second = O2::kDirectRequestPrinter},
      {.logical = &AreaRow::mloc_celm},
      {.first = O::kAskNewTableAfterClosing},
      {.first = O::kPeopleCount},
      {.first = O::kAllocateTablesDynamically},
      {.first = O::kCircularAllocation},
      {.first = O::kPricesIncludeDiscounts},
      {.first = O::kAutomaticArticlesFree},
      {.first = O::kFastTableLoading},
      {.first = O::kPeopleWhenOpening},
      {.first = O::kPeopleOnlyWhenOpening},
      {.first = O::kZeroPersonsAllowed},
      {.first = O::kRequestsWithAddOnsOnly},
      {.first = O::kBigRequestList},
      {.first = O::kTablesOccupiedOnceADay},
      {.first = O::kExternalSoftwareRecords},
      {.first = O::kDoNotGroupDetails},
      {.first = O::kSmartPromotionFit},
      {.second = O2::kOpenTablesAtDayClose},
      {.first = O::kBookingButton},
      {.first = O::kMustTypeValuePaid},
      {.first = O::kAskNewTableAfterRequest},
      {.second = O2::kSplitBeforePromotionFit},
  }};
  if (setting < 1 || setting > static_cast<int>(kOptions.size())) return std::nullopt;
  return kOptions[setting - 1];
}

bool ImportAreaSettings(const tabela& table) {
  const int area_field = table.FieldIndex("local_code");
  const int setting_field = table.FieldIndex("conf_id");
  const int checked_field = table.FieldIndex("checked");
  if (area_field != kNoField && setting_field != kNoField && checked_field != kNoField) {
    for (const RowView row : table) {
      const int area_code = static_cast<int>(row.Int(area_field));
      if (area_code <= 0 || row.Int(checked_field) == 0) continue;
      const std::optional<SettingOption> option =
          OptionOfSetting(static_cast<int>(row.Int(setting_field)));
      std::optional<AreaRow> area = gtrltloc.FindByKey(area_code);
      if (!option || !area) continue;
      // Options are only ever set here: the areas' import has just set their words anew.
      if (option->first != AreaOption{}) area->mloc_autf.Set(option->first);
      if (option->second != AreaOption2{}) area->mloc_aut2.Set(option->second);
      if (option->logical != nullptr) (*area).*(option->logical) = true;
      if (option->direct_tax) area->direct_tax = 1;
      if (!gtrltloc.Update(*area)) return false;
    }
    if (!gtrltloc.Save()) return false;
  }
  const std::optional<tabela> named =
      Converted(table, "NameFields(Query(0),local_code,conf_id,value)");
  if (!named) return false;
  return Write(*named, TableAction::kReplace, localsetting) && localsetting.Save();
}

// Writes the rows into a working copy of part of the live table, and merges that into it: the rows
// of the live table that the copy left out go, those written come.
template <typename Row>
bool MergeInto(Table<Row>& live, const tabela& working_copy) {
  const tabela base(live);
  live.MergeEdits(base, working_copy);
  return live.Save();
}

template <typename Row, typename Keep>
tabela WorkingCopy(const Table<Row>& live, Keep keep) {
  tabela copy(live);
  copy.Clear();
  for (const Row& row : live) {
    if (keep(row)) static_cast<void>(copy.Insert(ToRecord(row)));
  }
  return copy;
}

bool ImportFastPages(const tabela& table) {
  tabela working =
      WorkingCopy(gtrltprm, [](const ParamRow& row) { return row.param_type != "PAGR"; });
  if (!WriteQuery(table,
                  "NameFields(LeftJoin(AddRPNField(Query(0),dummy,1),AddRecord(Unite(Field(dummy,N,"
                  "1,6,0),Field(param_type,C,0,4,0)),1,PAGR),dummy,dummy),code,description,d1,"
                  "param_type)",
                  TableAction::kInsertUpdate, working)) {
    return false;
  }
  return MergeInto(gtrltprm, working);
}

bool ImportAutomaticProducts(const tabela& table) {
  tabela working = WorkingCopy(gtrltaut, [](const AutoProductRow& row) { return row.code < 0; });
  return Write(table, TableAction::kInsertUpdate, working) && MergeInto(gtrltaut, working);
}

bool ImportExclusions(const tabela& table) {
  tabela working = WorkingCopy(gtrlexcl, [](const ExclusionRow& row) {
    return row.ex_type != ExclusionKind::kArea && row.ex_type != ExclusionKind::kExclusiveProduct;
  });
  return Write(table, TableAction::kInsertUpdate, working) && MergeInto(gtrlexcl, working);
}

bool ImportHappyHourProducts(const tabela& table) {
  tabela working = WorkingCopy(gtrltaut, [](const AutoProductRow& row) { return row.code > 0; });
  const int code = table.FieldIndex("code");
  const int product = table.FieldIndex("product_code");
  const int quantity = table.FieldIndex("qnt");
  if (code == kNoField || product == kNoField) return false;
  for (const RowView row : table) {
    const AutoProductRow happy{
        .code = -static_cast<int>(row.Int(code)),
        .product_code = static_cast<int>(row.Int(product)),
        .qnt = quantity == kNoField ? 0.0
                                    : static_cast<double>(static_cast<int>(row.Double(quantity)))};
    static_cast<void>(working.InsertOrUpdate(ToRecord(happy)));
  }
  return MergeInto(gtrltaut, working);
}

bool ImportParameters(const tabela& table) {
  tabela working(gtrltprm);
  const int type = table.FieldIndex("param_type");
  const int code = table.FieldIndex("code");
  if (type == kNoField || code == kNoField) return false;
  tabela plain(table);
  plain.Clear();
  tabela matrix(table);
  matrix.Clear();
  for (const RowView row : table) {
    (row.Text(type) == param::kDiscountMatrix ? matrix : plain).Append(row);
  }
  if (!Write(plain, TableAction::kInsertUpdate, working)) return false;
  // The cells of the discount matrix come as "row,column" and are kept under their cell's code.
  for (const RowView row : matrix) {
    Record cell(table.schema(), row);
    int first = 0;
    int second = 0;
    char rest = 0;
    const std::string text = row.Text(code);
    if (std::sscanf(text.c_str(), "%d,%d%c", &first, &second, &rest) == 2) {
      cell.SetText(code, FormatMatrixCellCode(first, second));
    }
    tabela one(table);
    one.Clear();
    one.Append(cell);
    if (!Write(one, TableAction::kInsertUpdate, working)) return false;
  }
  const tabela base(gtrltprm);
  gtrltprm.MergeEdits(base, working);
  return gtrltprm.Save();
}

bool RunSpecialImport(const tabela& table, SpecialImportTable special) {
  switch (special) {
    case SpecialImportTable::kTableName:
      return WriteQuery(table, "AddRPNField(NameFields(Query(0),local,nome),offset,0)",
                        TableAction::kReplace, gtrltali) &&
             gtrltali.Save();
    case SpecialImportTable::kLocal: return ImportAreas(table);
    case SpecialImportTable::kLocalSetting: return ImportAreaSettings(table);
    case SpecialImportTable::kFastPage: return ImportFastPages(table);
    case SpecialImportTable::kAutoProduct: return ImportAutomaticProducts(table);
    case SpecialImportTable::kExclusion: return ImportExclusions(table);
    case SpecialImportTable::kHappyHourProduct: return ImportHappyHourProducts(table);
    case SpecialImportTable::kParam: return ImportParameters(table);
  }
  return false;
}

bool ImportFile(const std::string& path) {
  LogMessage(LogClass::kDebug, 1, "Importing file '%s'", path);
  ImportXmlFile(path);
  LogMessage(LogClass::kDebug, 1, "Importing file '%s' completed", path);
  return true;
}

}  // namespace

std::optional<SpecialImportTable> SpecialImportTableOf(std::string_view name) {
  for (std::size_t index = 0; index < kSpecialNames.size(); ++index) {
    if (EqualsIgnoringCase(name, kSpecialNames[index]))
      return static_cast<SpecialImportTable>(index);
  }
  return std::nullopt;
}

TableImport ImportSpecialTable(const tabela& table, SpecialImportTable special) {
  const std::string_view name = kSpecialNames[static_cast<int>(special)];
  // A table is written whole or not at all, whatever it touches.
  Transaction transaction;
  // A row that its target refused, in a merge, refuses the table rather than its commit.
  if (!RunSpecialImport(table, special) || TransactionRefusedARow()) {
    LogMessage(LogClass::kDebug, 1, "The import of table '%s' was refused", name);
    return TableImport::kRefused;
  }
  if (!transaction.Commit()) {
    LogMessage(LogClass::kDebug, 1, "The import of table '%s' was not stored", name);
    return TableImport::kNotStored;
  }
  return TableImport::kWritten;
}

TableImport ImportTable(tabela& table, TableAction mode, std::string_view target) {
  RenameOlderLayout(table, target);
  if (const std::optional<SpecialImportTable> special = SpecialImportTableOf(target)) {
    if (mode == TableAction::kReplace || *special == SpecialImportTable::kParam) {
      return ImportSpecialTable(table, *special);
    }
    QueueErrorDialog(ErrorType::kDatabase, "Action not supported for table");
    return TableImport::kWritten;
  }
  tabela* written = FindOpenTable(target);
  if (written == nullptr) return TableImport::kWritten;
  {
    Transaction transaction;
    if (!Write(table, mode, *written) || !written->Save()) return TableImport::kRefused;
    if (EqualsIgnoringCase(target, "paymentmethod") &&
        !paymentmethod.ExistsByKey(kHiddenPaymentMethod)) {
      if (!paymentmethod.Insert({.code = kHiddenPaymentMethod, .deleted = true}) ||
          !paymentmethod.Save()) {
        return TableImport::kRefused;
      }
    }
    // The dishes of the current meal follow the plan in the same transaction, so that no stop
    // leaves the plan in and the previous dishes on sale.
    if (EqualsIgnoringCase(target, "daily")) static_cast<void>(ApplyDailyProductsForCurrentMeal());
    if (TransactionRefusedARow()) return TableImport::kRefused;
    if (!transaction.Commit()) return TableImport::kNotStored;
  }
  return TableImport::kWritten;
}

DataPacketImport ImportDataPacketTables(SMLnode& root, const PacketProgress& progress) {
  if (!root.IsNamed("datapacket") && !root.IsNamed("dataset")) {
    QueueWarningDialog("No <DATAPACKET> tag on file");
    return {};
  }
  std::optional<tabela> actions;
  if (const SMLnode* element = root.FindChild("tableactions")) {
    SMLnode document = *element;
    actions.emplace();
    // Partners write their actions unsigned.
    if (!actions->ImportXml(document, false, true)) actions.reset();
    root.RemoveChild(element);
  }
  std::vector<SMLnode> children;
  while (root.ChildCount() > 0) children.push_back(std::move(*root.RemoveChildAt(0)));
  std::stable_sort(children.begin(), children.end(), [](const SMLnode& a, const SMLnode& b) {
    return ImportRank(a.name()) < ImportRank(b.name());
  });

  // The same file sorts the same way every time, so a table is known by its place.
  for (int place = progress.tables_in; place < std::ssize(children); ++place) {
    SMLnode& child = children[static_cast<std::size_t>(place)];
    const std::string name = ToLower(child.name());
    if (child.ChildCount() == 0 || name == "tableactions" || name == "fileproperties") continue;
    LogMessage(LogClass::kDebug, 2, "Importing table '%s'", name);
    tabela table;
    if (!table.ImportXml(child, true, true)) return {.refused_table = name};
    std::string target = name;
    TableAction mode = (name == "gtrlmcli" || name == "client") ? TableAction::kInsertUpdate
                                                                : TableAction::kReplace;
    bool known_mode = true;
    if (actions) {
      const int source = actions->FieldIndex("source");
      const int action = actions->FieldIndex("action");
      const int target_field = actions->FieldIndex("target");
      for (const RowView row : *actions) {
        if (source == kNoField || row.Text(source) != name) continue;
        const std::optional<TableAction> named =
            action == kNoField ? std::nullopt : TableActionMode(row.Text(action));
        known_mode = named.has_value();
        mode = named.value_or(TableAction::kReplace);
        target = target_field == kNoField ? std::string() : row.Text(target_field);
        break;
      }
    }
    if (known_mode) {
      // The record that this table is in rides on the transaction of its rows.
      std::optional<CommitCompanion> recorded;
      if (progress.record) recorded.emplace(progress.record(place + 1));
      const TableImport written = ImportTable(table, mode, target);
      if (written != TableImport::kWritten) {
        return {.refused_table = name, .not_stored = written == TableImport::kNotStored};
      }
    }
    RunScheduler({.timeout_ms = 0, .urgency = Urgency::kUrgentOnly}, "XMLImportDataPacket");
  }
  return {.ok = true};
}

int ImportDataPacket(SMLnode& root) { return ImportDataPacketTables(root).ok ? 0 : -1; }

void ImportPendingFiles() {
  const int store = GetStoreNumber();
  // The usual file is mostly absent; that is no error.
  const std::string usual = Format("files\\import\\import.%03d", store);
  const std::string pending = Format("files\\import\\*.%03d", store);
  // A packet that a stop left under way is finished first, and while one is left none is begun:
  // the record of the tables that are in follows one packet at a time.
  bool free = FinishInterruptedImports(pending);
  if (free && NetFileExists(usual)) {
    ImportXmlFile(usual);
    free = !AnImportIsUnderWay(pending);
  }
  for (const std::string& path : NetListDirectory(pending)) {
    if (!free) break;
    ImportFile(path);
    free = !AnImportIsUnderWay(pending);
  }
  if (!free) {
    LogMessage(LogClass::kFile, 1, "An import under way could not be finished; no other is begun");
  }
  ImportTicketCampaigns();
  if (!ConvertPaymentParameters()) {
    LogMessage(LogClass::kFlow, 1, "The payment parameters could not be converted");
  }
  last_import = TickClock();
}

std::optional<long long> LastImportTicks() { return last_import; }
