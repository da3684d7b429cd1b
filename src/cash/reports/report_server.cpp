/*
 * Answers the report calls of outside programs, each handler by the same path: the call is
 * authenticated, and the handlers for a single report then load its definition and the user's
 * configuration. Asking for parameters only reads that configuration and describes it, while
 * asking for the document overwrites it with the posted values, saves it, runs the report and
 * encodes the result. A handler that returns early adds no result value to the reply. The set of
 * one-time values is shared by the calls, and each user's last width and days pass from one call
 * to the next through shared values.
 */
#include "cash/reports/report_server.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cash/reports/report_configurations.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_files.h"
#include "cash/reports/report_parameters.h"
#include "cash/reports/report_run.h"
#include "core/code_page.h"
#include "core/dates.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/file.h"
#include "core/file_store.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/xmlrpc_methods.h"
#include "printing/page_layout.h"
#include "printing/print_job.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kUserParam = 0;
constexpr int kOneTimeValueParam = 1;
constexpr int kDigestParam = 2;
constexpr int kReportNameParam = 3;
constexpr int kDocumentTypeParam = 4;
constexpr int kValuesParam = 5;

constexpr std::string_view kHtmlDocument = "text/html";
constexpr std::string_view kDefaultDocumentType = "text/text";
constexpr int kDefaultWidth = 40;
// The widest line a report prints.
constexpr int kWidestDocument = 255;
// A first day below this was never remembered.
constexpr int kNoRememberedDay = 1000;

// These three arrive in the same struct as the report's own parameters and are picked out first,
// so a report parameter whose `var` is one of these names would never receive a value.
constexpr std::string_view kWidthName = "_document_width";
constexpr std::string_view kStartName = "_start_date";
constexpr std::string_view kEndName = "_end_date";

// This terminal's accepted one-time values, one a line in hexadecimal, whatever they hold.
std::string AcceptedValuesPath() { return Format("temp\\report-values-%d.txt", POSTO); }

// Every one-time value presented since the program started, accepted or not, and every one
// accepted before.
std::optional<std::set<std::string, std::less<>>>& HeldRequestValues() {
  // An empty optional means that the file was not read yet, which differs from a set that was read
  // and holds nothing. Resetting it is therefore enough to have the next call read the file again.
  static std::optional<std::set<std::string, std::less<>>> held;
  return held;
}

std::set<std::string, std::less<>>& UsedRequestValues() {
  std::optional<std::set<std::string, std::less<>>>& held = HeldRequestValues();
  if (held) return *held;
  held.emplace();
  File file(AcceptedValuesPath(), FileMode::kRead, FileFlag::kLocal);
  while (file.is_open()) {
    const std::optional<std::string> line = file.ReadLine();
    if (!line || line->empty()) break;
    if (const std::optional<Bytes> value = ParseHexText(*line)) held->emplace(AsText(*value));
  }
  return *held;
}

// Durable once this returns true.
[[nodiscard]] bool KeepAcceptedValue(std::string_view once) {
  const std::string path = AcceptedValuesPath();
  if (!LocalFiles().Exists("temp")) static_cast<void>(LocalFiles().MakeFolder("temp"));
  File file(path, FileMode::kAppend, FileFlag::kLocal);
  // The chain stops at the first step that fails, so a value counts as kept only when it was
  // written and committed. Hexadecimal keeps a value that holds a line break on one line of the
  // file.
  return file.is_open() && file.WriteLine(BytesToHexText(AsBytes(once))) && file.Commit();
}

const SMLnode* ParamValue(const XmlRpcCall& call, int position) {
  const SMLnode* param = call.params.Child(position);
  return param ? param->FindChild("value") : nullptr;
}

// The text held directly by the `value` of that position: an untyped value.
std::string ParamText(const XmlRpcCall& call, int position, std::string_view fallback = {}) {
  const SMLnode* value = ParamValue(call, position);
  return value ? value->Text(fallback) : std::string(fallback);
}

bool IsBlankUser(std::string_view user) {
  for (const char character : user) {
    const auto code = static_cast<unsigned char>(character);
    if (code < 1 || code > ' ') return false;
  }
  return true;
}

// The user's remembered width, first day and last day. A name too long for a shared value is
// never found, and the defaults apply.
std::string RememberedWidth(std::string_view user) { return Format("xmlrpc_W_%s", user); }
std::string RememberedFirstDay(std::string_view user) { return Format("xmlrpc_SD_%s", user); }
std::string RememberedLastDay(std::string_view user) { return Format("xmlrpc_ED_%s", user); }

struct ReportDates {
  DayNumber first = 0;
  DayNumber last = 0;
};

// The first day is settled before the last, which is compared with it. Remembered days 5000 and
// 4990 become 5000 and 5000; a first day of 0 becomes GetLogicDate's day, and a last day before
// that is raised to it.
ReportDates GetRpcReportDates(std::string_view user) {
  ReportDates dates{.first = GetSharedInt(RememberedFirstDay(user)),
                    .last = GetSharedInt(RememberedLastDay(user))};
  if (dates.first < kNoRememberedDay) dates.first = GetLogicDate();
  if (dates.last < dates.first) dates.last = dates.first;
  return dates;
}

SMLnode& AddMember(SMLnode& structure, std::string_view name) {
  SMLnode& member = structure.AddElement("member");
  member.AddText("name", name);
  return member.AddElement("value");
}

void AddStringMember(SMLnode& structure, std::string_view name, std::string_view text) {
  AddMember(structure, name).AddText("string", text);
}

void AddMimeType(SMLnode& data, std::string_view mime, std::string_view mode) {
  SMLnode& structure = data.AddElement("value").AddElement("struct");
  AddStringMember(structure, "MIME", mime);
  AddStringMember(structure, "MODE", mode);
}

std::string Utf8Text(std::string_view text) { return OwnTextToUtf8(TranslateReportText(text)); }

// The report that a call names, loaded, and its dictionary current while this lives.
struct CalledReport {
  // Members are destroyed in reverse order, so the dictionary scope ends while the root that it
  // was loaded from still exists.
  std::string path;
  SMLnode root;
  ReportDictionaryScope dictionary;
};

// The caller owns `report`, which keeps the dictionary current for the rest of its handler. The
// name is read from an `int` value, unlike the untyped user and digest, and a missing one is
// looked up as an empty name. A definition without children counts as not loaded, and the
// dictionary is touched only after that test.
bool LoadCalledReport(const XmlRpcCall& call, CalledReport& report) {
  const SMLnode* value = ParamValue(call, kReportNameParam);
  const std::optional<std::string> path =
      ReportPathFromName(value ? value->GetText("int") : std::string());
  if (!path) return false;
  report.path = *path;
  report.root = LoadReportFile(report.path);
  if (report.root.ChildCount() == 0) return false;
  report.dictionary.Load(report.root);
  return true;
}

// The user's configuration in the report's configurations, added when missing.
SMLnode& UserConfiguration(SMLnode& configurations, std::string_view user) {
  // An empty user gives the bare prefix, so calls with an empty user share one configuration. The
  // reference points into `configurations` and lives no longer than that tree.
  const std::string name = std::string(kXmlRpcConfigurationPrefix) + std::string(user);
  SMLnode* found = FindReportConfiguration(configurations, name);
  return found ? *found : AddReportConfiguration(configurations, name);
}

SMLnode& AddParam(SMLnode& tab, std::string_view name, std::string_view label,
                  std::string_view type, int x, int y, int w, int h) {
  SMLnode& param = tab.AddElement("param");
  param.AddText("name", name);
  param.AddText("label", label);
  param.AddText("type", type);
  param.AddInt("x", x);
  param.AddInt("y", y);
  param.AddInt("w", w);
  param.AddInt("h", h);
  return param;
}

void AddItem(SMLnode& values, std::string_view id, std::string_view text) {
  SMLnode& item = values.AddElement("item");
  item.AddText("id", id);
  item.AddText("text", text);
}

// The row number makes the id unique even where two rows have the same code: code 12 in row 3
// gives "12.3". ParseReportParamsRpc takes the two numbers apart again at the point.
std::string OptionId(const tabela& options, int row) {
  const std::int64_t code = options.field_count() > 0 ? options.GetRowAt(row).Int(0) : 0;
  return Format("%d.%d", code, row);
}

void AddOptionItems(SMLnode& values, const tabela& options) {
  for (int row = 0; row < options.size(); ++row) {
    const std::string text = options.field_count() > 1 ? options.GetRowAt(row).Text(1) : "";
    AddItem(values, OptionId(options, row), OwnTextToUtf8(text));
  }
}

void WriteReportParamsRpc(std::string_view user, SMLnode& tab, bool with_dates) {
  SMLnode& width = AddParam(tab, kWidthName, Utf8Text("Width"), "single", 10, 15, 80, 20);
  width.AddInt("default", GetSharedInt(RememberedWidth(user)));
  SMLnode& widths = width.AddElement("values");
  for (const auto& [id, text] :
       {std::pair{"30", "30 colunas"}, {"40", "40 colunas"}, {"80", "80 colunas"}}) {
    AddItem(widths, id, text);
  }
  if (!with_dates) return;
  const ReportDates dates = GetRpcReportDates(user);
  AddParam(tab, kStartName, Utf8Text("Initial Date"), "date", 130, 15, 150, 20)
      .AddText("default", DateToText(dates.first));
  AddParam(tab, kEndName, Utf8Text("Final Date"), "date", 320, 15, 150, 20)
      .AddText("default", DateToText(dates.last));
}

// One `param` a report parameter; false at one of an invalid type.
bool DescribeReportParameters(const SMLnode& parameters, const SMLnode& data, SMLnode& tab) {
  const ParameterOptions options = RunParameterOptionQueries(parameters);
  const std::vector<ParameterChoice> choices = ReadParameterChoices(parameters, options, data);
  // With a different number of choices some parameter was not understood. Past this test each
  // parameter has its choice, which the indexing in the loop relies on.
  if (std::ssize(choices) != parameters.ChildCount()) return false;
  for (int index = 0; index < parameters.ChildCount(); ++index) {
    const SMLnode& parameter = *parameters.Child(index);
    const ParameterChoice& choice = choices[static_cast<std::size_t>(index)];
    const std::optional<tabela>& rows = options[static_cast<std::size_t>(index)];
    // The stored value is found by its position and not by its name, so the entries of `data` have
    // to stand in the order of the declared parameters.
    const SMLnode* stored = data.Child(index);
    const ParameterPlace place = GetParameterPlace(parameter);
    const bool multiple = choice.type == ReportParameterType::kChecklist;
    // Grid places become the client's coordinates, ten to a cell. Left 3, top 2, width 20 and
    // height 3 give x 40, y 120, w 200 and h 25; the added 100 puts the parameters below the width
    // and date fields, which end at 35.
    SMLnode& param = AddParam(tab, parameter.GetText("var"), Utf8Text(parameter.GetText("name")),
                              multiple ? "multiple" : "single", place.left * 10 + 10,
                              place.top * 10 + 100, place.width * 10, place.height * 10 - 5);
    switch (choice.type) {
      case ReportParameterType::kCheckbox: {
        if (stored != nullptr) param.AddInt("default", ParseInt(stored->Text()));
        SMLnode& values = param.AddElement("values");
        AddItem(values, "1", Utf8Text("Yes"));
        AddItem(values, "0", Utf8Text("No"));
        break;
      }
      case ReportParameterType::kList: {
        param.AddInt("default", stored ? ParseInt(stored->Text()) : 0);
        SMLnode& values = param.AddElement("values");
        if (rows) {
          AddOptionItems(values, *rows);
        } else if (const SMLnode* listed = parameter.FindChild("values")) {
          for (int position = 0; position < listed->ChildCount(); ++position) {
            AddItem(values, Format("%d", position),
                    Utf8Text(listed->Child(position)->GetText("name")));
          }
        }
        break;
      }
      case ReportParameterType::kChecklist: {
        std::vector<std::string> marked;
        // `rows` is tested in the loop's condition, so a parameter without a result table leaves
        // nothing marked and the table is never dereferenced.
        for (int row = 0; rows && row < std::ssize(choice.marked); ++row) {
          if (choice.marked[static_cast<std::size_t>(row)]) marked.push_back(OptionId(*rows, row));
        }
        if (!marked.empty()) param.AddText("default", Join(marked, ","));
        SMLnode& values = param.AddElement("values");
        if (rows) AddOptionItems(values, *rows);
        break;
      }
    }
  }
  return true;
}

// A posted day as yyyymmddThh:mm:ss: the day from its third character, as yymmdd. Clients send
// it as `dateTime` or as the standard `dateTime.iso8601`, some with the date's dashes; empty for
// a value that is no date.
std::optional<DayNumber> ParseRpcDate(const SMLnode& value) {
  const SMLnode* datetime = value.FindChild("datetime");
  if (datetime == nullptr) datetime = value.FindChild("datetime.iso8601");
  if (datetime == nullptr || datetime->is_element()) return std::nullopt;
  std::string text = StrTrim(datetime->Text());
  // The later dash is taken out first: removing the one at 4 would move the other from 7 to 6. The
  // year, month and day then stand together at the start of the text.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') text.erase(7, 1).erase(4, 1);
  if (text.size() < 8 || !StrIsAllDigits(std::string_view(text).substr(0, 8))) return std::nullopt;
  return ParseYymmdd(std::string_view(text).substr(2, 6));
}

// The caller sets the days to the remembered ones beforehand, so a day that is not posted stays as
// the last run left it.
struct PostedRun {
  DayNumber first = 0;
  DayNumber last = 0;
  int width = kDefaultWidth;
};

// The posted values into the configuration's `data`, in the order posted, and the run's days
// and width; -1 without values or at a parameter of an invalid type.
int ParseReportParamsRpc(const SMLnode& report, const XmlRpcCall& call, SMLnode& data,
                         PostedRun& run) {
  const SMLnode* value = ParamValue(call, kValuesParam);
  const SMLnode* posted = value ? value->FindChild("struct") : nullptr;
  if (posted == nullptr) return -1;
  const SMLnode empty;
  const SMLnode* declared = report.FindChild("parameters");
  const SMLnode& parameters = declared ? *declared : empty;
  // Cleared only once there are values to put in, since a call without any leaves the
  // configuration as it was. After a later -1 `data` may be half filled, and the caller returns
  // without saving it.
  data.Clear(true);
  // Each posted member goes one of three ways: a day or the width into `run`, a declared parameter
  // into `data`; a name that the report does not declare is dropped without a word.
  for (const SMLnode& member : *posted) {
    const std::string name = member.GetText("name");
    const SMLnode* member_value = member.FindChild("value");
    if (member_value == nullptr) continue;
    if (name == kStartName || name == kEndName) {
      // A report over other days than those asked for would pass for the one asked for.
      const std::optional<DayNumber> day = ParseRpcDate(*member_value);
      if (!day) {
        LogMessage(LogClass::kHttp, 1, "A report request is refused: %s is no date", name);
        return -1;
      }
      (name == kStartName ? run.first : run.last) = *day;
      continue;
    }
    const std::string text = member_value->GetText("string");
    if (name == kWidthName) {
      // Only a `string` is read as the width. A posted "80" gives 80, while "0" and "300" lie
      // outside 1 to 255 and give 40.
      const int width = member_value->FindChild("string") ? ParseInt(text) : kDefaultWidth;
      // A width no printer has would only make lines that nobody can print.
      run.width = width > 0 && width <= kWidestDocument ? width : kDefaultWidth;
      continue;
    }
    for (const SMLnode& parameter : parameters) {
      if (parameter.GetText("var") != name) continue;
      const std::optional<ReportParameterType> type = GetParameterType(parameter);
      if (!type) return -1;
      if (*type != ReportParameterType::kChecklist) {
        // Kept as posted; a run reads only its leading number.
        data.AddText(name, text);
        break;
      }
      SMLnode& marked = data.AddElement(name);
      // A posted "12.3,15.4" becomes the children i12 with 3 and i15 with 4, the code in the name
      // and the row as the value. Entries without a point are passed over, so an empty text leaves
      // the element there with nothing marked.
      for (const std::string& entry : Split(text, ',')) {
        const std::size_t point = entry.find('.');
        if (point == std::string::npos) continue;
        marked.AddInt(Format("i%d", ParseInt(entry.substr(0, point))),
                      ParseInt(entry.substr(point + 1)));
      }
      break;
    }
  }
  return 0;
}

// Any type other than the HTML one is answered as text, with a line feed after each line, the last
// included. Base64 carries either through the XML unchanged.
void ReportToRpcValue(const PrintJob& job, SMLnode& reply, std::string_view type) {
  std::string document;
  if (type == kHtmlDocument) {
    document = PrintJobToHtml(job);
  } else {
    for (const std::string& line : job.RenderTextLines()) {
      document += OwnTextToUtf8(line);
      document += '\n';
    }
  }
  XmlRpcAddResultValue(reply).AddText("base64", Base64Encode(document));
}

// Whose digest the call carries, as AuthenticateReportRequest answers.
int CheckReportDigest(const XmlRpcCall& call, const std::string& once) {
  const std::string salt = ProgramSettings.GetString(std::string(kReportServerSaltKey));
  if (salt.empty()) {
    LogMessage(LogClass::kHttp, 1, "A report request is refused: %s is not set",
               kReportServerSaltKey);
    return -1;
  }
  const std::string user = ParamText(call, kUserParam);
  const std::string digest = ParamText(call, kDigestParam);
  if (IsBlankUser(user)) return SameSecret(digest, Md5Hex(once + salt)) ? 1 : -1;
  // Those named so first, then those listed so; the first whose PIN makes the digest decides.
  std::vector<EmployeeRow> candidates;
  // The rows found are compared once more, so only an exact match of the name becomes a candidate.
  // An employee with the same text in both fields is listed twice, which changes nothing because
  // both entries give the same digest.
  for (EmployeeRow& employee : gtrlmemp.RowsByFields(&EmployeeRow::name, user)) {
    if (employee.name == user) candidates.push_back(std::move(employee));
  }
  for (EmployeeRow& employee : gtrlmemp.RowsByFields(&EmployeeRow::internal_name, user)) {
    if (employee.internal_name == user) candidates.push_back(std::move(employee));
  }
  for (const EmployeeRow& employee : candidates) {
    // The PIN enters the digest as a plain number, so one of 0042 is joined as "42".
    const std::string pin = Format("%d", DecodeEmployeePin(employee.passwfo));
    if (SameSecret(digest, Md5Hex(user + pin + once + salt))) return employee.code;
  }
  return -1;
}

}  // namespace

int AuthenticateReportRequest(const XmlRpcCall& call) {
  const std::string once = ParamText(call, kOneTimeValueParam);
  // The value is entered before the digest is looked at, so a call with a wrong digest uses it up
  // as well; `second` is false when it was already in the set.
  if (!UsedRequestValues().insert(once).second) return -1;
  const int asker = CheckReportDigest(call, once);
  // A refused call stops at the first test and writes nothing, so only accepted values go into the
  // file. An accepted call is answered only after its value was kept.
  if (asker < 0 || KeepAcceptedValue(once)) return asker;
  LogMessage(LogClass::kHttp, 1, "A report request is refused: its value cannot be kept");
  return -1;
}

void FreeUsedRequestValues() { HeldRequestValues().reset(); }

void RpcGetReportList(const XmlRpcCall& call, SMLnode& reply) {
  if (AuthenticateReportRequest(call) < 0) return;
  const std::vector<ReportListEntry> entries = ListReportFiles();
  SMLnode& data = XmlRpcAddResultValue(reply).AddElement("array").AddElement("data");
  for (const ReportListEntry& entry : entries) {
    SMLnode& structure = data.AddElement("value").AddElement("struct");
    const std::string title = OwnTextToUtf8(entry.title);
    AddStringMember(structure, "ID", std::string_view(entry.path).substr(kReportFolder.size()));
    AddStringMember(structure, "NAME", title);
    AddStringMember(structure, "TEXT", title);
    AddStringMember(structure, "REPORT_GROUP", OwnTextToUtf8("Frontdesk\\" + entry.application));
    AddStringMember(structure, "DESCRIPTION", title);
    SMLnode& types = AddMember(structure, "MIMETYPES").AddElement("array").AddElement("data");
    AddMimeType(types, kHtmlDocument, "SHOW");
    AddMimeType(types, kDefaultDocumentType, "OPEN,SAVE,SHOW");
  }
}

void RpcGetReportParams(const XmlRpcCall& call, SMLnode& reply) {
  if (AuthenticateReportRequest(call) < 0) return;
  CalledReport report;
  if (!LoadCalledReport(call, report)) return;
  const std::string user = ParamText(call, kUserParam);

  // Built apart from the reply, so that an invalid parameter further down leaves the reply without
  // a result.
  SMLnode description("params");
  SMLnode& tab = description.AddElement("tab");
  tab.AddText("title", "Options");
  WriteReportParamsRpc(user, tab, !IsListingReport(report.root));
  // The user's last values, as the last report asked for left them; nothing is saved here.
  SMLnode configurations = LoadReportConfigurations(report.path);
  const SMLnode& data = ReportConfigurationData(UserConfiguration(configurations, user));
  if (const SMLnode* parameters = report.root.FindChild("parameters")) {
    if (!DescribeReportParameters(*parameters, data, tab)) return;
  }
  XmlRpcAddResultValue(reply).AddText("string", description.Serialize(SmlForm::kXml));
}

void RpcGetReport(const XmlRpcCall& call, SMLnode& reply) {
  if (AuthenticateReportRequest(call) < 0) return;
  CalledReport report;
  if (!LoadCalledReport(call, report)) return;
  const std::string user = ParamText(call, kUserParam);
  const std::string type = ParamText(call, kDocumentTypeParam, kDefaultDocumentType);

  SMLnode configurations = LoadReportConfigurations(report.path);
  SMLnode& data = ReportConfigurationData(UserConfiguration(configurations, user));
  const ReportDates remembered = GetRpcReportDates(user);
  PostedRun run{.first = remembered.first, .last = remembered.last};
  if (ParseReportParamsRpc(report.root, call, data, run) != 0) return;
  // Set once the posted values are accepted and before the report runs, so they are remembered
  // even when the run fails.
  SetSharedInt(RememberedWidth(user), run.width, Broadcast::kYes);
  SetSharedInt(RememberedFirstDay(user), run.first, Broadcast::kYes);
  SetSharedInt(RememberedLastDay(user), run.last, Broadcast::kYes);

  Ini parameters;
  ReportInputs inputs;
  // Values that do not load are not saved: the handler returns before the configuration file is
  // updated.
  if (!LoadReportParameters(report.root, data, parameters, inputs)) return;
  // Into the file as it is now: a terminal may have saved its own configurations meanwhile.
  const auto keep_posted = [&](SMLnode& stored) {
    ReportConfigurationData(UserConfiguration(stored, user)) = data;
  };
  SMLnode saved;
  // Failing to save costs the user only the remembered values: it is logged, and the document is
  // still made.
  if (!UpdateReportConfigurations(report.path, saved, keep_posted)) {
    LogMessage(LogClass::kHttp, 1, "The report server could not keep the values of %s",
               report.path);
  }
  // Not held to the business date: the caller proved who it is, and nothing is printed.
  PrintJob job;
  DocumentPrintRecord record;
  if (BuildReportDocument(report.root, parameters, inputs, run.first, run.last, run.width, job,
                          record) != 0) {
    return;
  }
  ReportToRpcValue(job, reply, type);
}

namespace {
// Constructing these objects ties each method name to its handler as the program starts, so
// nothing here calls the handlers directly.
const XmlRpcMethodRegistration kGetReportList{"ReportServer.GetReportList", RpcGetReportList};
const XmlRpcMethodRegistration kGetReportParams{"ReportServer.GetReportParams", RpcGetReportParams};
const XmlRpcMethodRegistration kGetReport{"ReportServer.GetReport", RpcGetReport};
}  // namespace
