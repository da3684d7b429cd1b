/*
 * Runs query texts against small tables and compares the rows, field names or error that come
 * back. Input tables are passed as a list of pointers, and Query(n) in the text picks the one at
 * position n, counted from 0. Other names are resolved through parameters, through earlier
 * statements of the same text or as stored tables. The value of the last statement is the result.
 * A failed query gives an error, an empty table and a queued message, and the limits on nesting,
 * length and size are errors of the same kind.
 */
#include "tabledb/query/run_query.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/format.h"
#include "query_fixtures.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Five lines over three processes. The operation types run from 1 to 4 with 3 twice, so a filter
// on type keeps some lines and drops others, and process 10 has two lines that a grouping must add
// up. Tests count on these rows: changing one changes the expected totals further down.
tabela Details() {
  return MakeTable(
      {{"process", field::N(9)},
       {"operation_type", field::N(2)},
       {"description", field::C(20)},
       {"qnt", field::N(6, 3)},
       {"offer", field::M(8, 2)},
       {"discount", field::M(8, 2)},
       {"base_price", field::M(8, 4)},
       {"employee_code", field::N(6)},
       {"operation_time", field::C(5)}},
      {{std::int64_t{10}, std::int64_t{1}, "Coffee", 2.0, 0.0, 0.0, 0.8, std::int64_t{7}, "12:00"},
       {std::int64_t{10}, std::int64_t{2}, "Coffee", 1.0, 0.1, 0.0, 0.8, std::int64_t{7}, "12:05"},
       {std::int64_t{11}, std::int64_t{3}, "Cake", 2.0, 0.0, 0.5, 2.25, std::int64_t{8}, "12:10"},
       {std::int64_t{12}, std::int64_t{3}, "Beer", 1.0, 0.0, 0.0, 1.5, std::int64_t{7}, "12:20"},
       {std::int64_t{11}, std::int64_t{4}, "Cake", 1.0, 0.0, 0.0, 2.25, std::int64_t{8}, "12:30"}});
}

// One header for each process in Details. Process 12 sits at table 900, which the first test
// excludes, and shift 2 covers processes 11 and 12, which the membership test relies on.
tabela Headers() {
  return MakeTable({{"process", field::N(9)},
                    {"shift", field::N(1)},
                    {"canceled", field::L()},
                    {"table_id", field::N(4)},
                    {"local", field::N(2)},
                    {"client_code", field::N(6)}},
                   {{std::int64_t{10}, std::int64_t{1}, std::int64_t{0}, std::int64_t{5},
                     std::int64_t{1}, std::int64_t{999999}},
                    {std::int64_t{11}, std::int64_t{2}, std::int64_t{0}, std::int64_t{6},
                     std::int64_t{1}, std::int64_t{42}},
                    {std::int64_t{12}, std::int64_t{2}, std::int64_t{0}, std::int64_t{900},
                     std::int64_t{1}, std::int64_t{0}}});
}

// The codes match employee_code in Details, so each line there joins exactly one employee.
tabela Employees() {
  return MakeTable(
      {{"code", field::N(6).Key()}, {"name", field::C(35)}, {"internal_name", field::C(16)}},
      {{std::int64_t{7}, "Ana Silva", "Ana"}, {std::int64_t{8}, "Rui Costa", "Rui"}});
}

// The cancelled lines of the day, without those of the production buffer's table.
TEST(RunQuery, RunsStatementsThatBindNamesWithParametersOverTableNames) {
  const tabela details = Details();
  const tabela headers = Headers();
  const tabela employees = Employees();
  Ini parameters;
  // A parameter's value is read as a piece of query, whether QueryInputName made it or it is
  // written out as Query(2). The number 900 below arrives the same way, in the place of a value to
  // compare with.
  parameters.SetString("fdocdetail", QueryInputName(0));
  parameters.SetString("fdocheader", QueryInputName(1));
  parameters.SetString("employee", "Query(2)");
  parameters.SetInt("production_table", 900);
  // The three filters on operation type leave the lines of 12:05, 12:10 and 12:20. The join with
  // the headers then drops 12:20, because its process 12 belongs to table 900. The added field is
  // in postfix order: base_price less offer less discount, times qnt, rounded. For 12:05 that is
  // (0.8 - 0.1 - 0) * 1 = 0.7, and for 12:10 it is (2.25 - 0 - 0.5) * 2 = 3.5.
  const QueryResult result = RunQuery(
      "cancelations = Select(Filter(Filter(Filter(fdocdetail,operation_type,<>,1),operation_type,"
      "<>,0),operation_type,<>,4),process,operation_type,description,qnt,offer,discount,base_"
      "price,employee_code,operation_time)\n"
      "regular_cancelations = InnerJoin(cancelations,Select(Filter(Filter(fdocheader, canceled, "
      "=, 0), table_id, <>, production_table),process, shift, canceled, table_id, local, "
      "client_code),process,process)\n"
      "Select(AddRPNField(InnerJoin(regular_cancelations,Select(employee, code, "
      "internal_name),employee_code, code),total, base_price, offer, SUB, discount, SUB, qnt, "
      "MUL, ROUNDMONEY),internal_name,operation_time,shift,table_id,local,client_code,operation_"
      "type,qnt,description,total)",
      &parameters, {&details, &headers, &employees});
  ASSERT_TRUE(result.ok()) << result.error();
  // The fields come in the order of the outer Select, not in that of the joined tables.
  EXPECT_THAT(FieldNames(*result),
              ElementsAre("internal_name", "operation_time", "shift", "table_id", "local",
                          "client_code", "operation_type", "qnt", "description", "total"));
  EXPECT_EQ(RowTexts(*result),
            (Texts{{"Ana", "12:05", "1", "5", "1", "999999", "2", "1", "Coffee", "0.7"},
                   {"Rui", "12:10", "2", "6", "1", "42", "3", "2", "Cake", "3.5"}}));
}

TEST(RunQuery, IgnoresCaseAndBlanksAndReadsHexadecimalAndDates) {
  const tabela days = MakeTable(
      {{"day", field::D()}, {"flags", field::N(10)}, {"name", field::C(8)}},
      {{std::int64_t{0}, std::int64_t{0x10}, "a"}, {std::int64_t{0}, std::int64_t{0x100}, "b"}});
  // Six values for three fields make two rows. The dates come in both accepted notations, and the
  // text c needs no quotes.
  const tabela dated = *RunQuery("AddRecord(Query(0), 28/12/2026, 0x1000, c, 2026-12-31, 7, \"d\")",
                                 nullptr, {&days});
  // The rows that came from days have day 0 and fall to the date filter. The rest are sorted by
  // flags, where 4096, written as 0x1000, comes before 7.
  const QueryResult result = RunQuery(
      "  sOrT ( FILTER(query(0), DAY, >=, 28/12/2026 ) ,\n"
      "        Flags , DESC )",
      nullptr, {&dated});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(RowTexts(*result), (Texts{{"2026-12-28", "4096", "c"}, {"2026-12-31", "7", "d"}}));
  // 0xF is 15, so both rows pass with flags 16 and 256; First keeps one, and its single field is
  // the number returned.
  EXPECT_EQ(
      RunQueryInt("First(Select(Filter(Query(0), flags, >, 0xF), flags), 1)", -1, nullptr, {&days}),
      16);
}

TEST(RunQuery, PassesQuotedTextsThroughTheTranslator) {
  const tabela names = MakeTable({{"name", field::C(12)}}, {{"Breakfast"}, {"Lunch"}});
  const auto translate = [](std::string_view text) { return "Pequeno " + std::string(text); };
  // This text comes back from the translator as it was, so the row is found under its own name.
  const QueryResult result = RunQuery(
      "Filter(Query(0), name, =, \"Breakfast\")", nullptr, {&names}, [](std::string_view text) {
        return text == "Morning" ? std::string("Breakfast") : std::string(text);
      });
  EXPECT_EQ(RowTexts(*result), (Texts{{"Breakfast"}}));
  // Here the comparison uses the translated text: Morning becomes Breakfast, which is the name in
  // the table.
  EXPECT_EQ(RowTexts(*RunQuery("Filter(Query(0), name, =, \"Morning\")", nullptr, {&names},
                               [](std::string_view text) {
                                 return text == "Morning" ? std::string("Breakfast")
                                                          : std::string(text);
                               })),
            (Texts{{"Breakfast"}}));
  // The comma inside the quotes doesn't split the argument. The translation, Pequeno Dinner, late,
  // is then cut to the 12 characters of the field, which leaves Pequeno Dinn.
  EXPECT_EQ(
      RowTexts(*RunQuery("AddRecord(Query(0), \"Dinner, late\")", nullptr, {&names}, translate)),
      (Texts{{"Breakfast"}, {"Lunch"}, {"Pequeno Dinn"}}));
}

TEST(RunQuery, FiltersByMembershipAndGroups) {
  const tabela details = Details();
  const tabela headers = Headers();
  // Shift 2 selects processes 11 and 12, so NOT IN leaves the two lines of process 10, whose
  // quantities 2 and 1 add up to 3. The list is a table with one field, so no field has to be
  // named.
  const QueryResult in = RunQuery(
      "Group(Select(Filter(Query(0), process, NOT IN, Filter(Query(1), shift, =, 2), process),"
      " process, qnt), GROUP, SUM)",
      nullptr, {&details, &headers});
  ASSERT_TRUE(in.ok()) << in.error();
  EXPECT_EQ(RowTexts(*in), (Texts{{"10", "3"}}));
  // A logical field can be compared with f as well as with 0; all three headers hold 0.
  EXPECT_EQ(RunQuery("Filter(Query(0), canceled, =, f)", nullptr, {&headers})->size(), 3);
  // Headers has several fields, so a last argument says which one holds the list. All five lines
  // have their process there.
  EXPECT_EQ(
      RunQuery("Filter(Query(0), process, in, Query(1), process)", nullptr, {&details, &headers})
          ->size(),
      5);
}

// Areas of an older layout become the type bits of the areas' options.
TEST(RunQuery, BuildsTablesFromFieldsAndValues) {
  const tabela areas =
      MakeTable({{"code", field::N(2)}, {"local_type", field::N(1)}, {"table_limit", field::N(4)}},
                {{std::int64_t{1}, std::int64_t{4}, std::int64_t{50}},
                 {std::int64_t{2}, std::int64_t{0}, std::int64_t{0}},
                 {std::int64_t{3}, std::int64_t{6}, std::int64_t{12}}});
  // Field makes a table with one field and no rows, Unite sets such tables side by side, and
  // AddRecord fills the result three values at a time. Area 1 has local_type 4, which finds the
  // row 4, 0x0000100, 0 and so shows 256. Both fields of the join condition stay in the result.
  const QueryResult types = RunQuery(
      "LeftJoin(Query(0),AddRecord(Unite(Field(tipo_interno,N,1,6,0),Field(mloc_autf,N,0,10,0),"
      "Field(mloc_aut2,N,0,10,0)),0,        0,   0,1,0x0010000,   0,2,        0,0x02,3,0x0001000,"
      "   0,4,0x0000100,   0,5,        0,0x08,6,        0,0x10),local_type, tipo_interno)",
      nullptr, {&areas});
  ASSERT_TRUE(types.ok()) << types.error();
  EXPECT_EQ(RowTexts(*types), (Texts{{"1", "4", "50", "4", "256", "0"},
                                     {"2", "0", "0", "0", "0", "0"},
                                     {"3", "6", "12", "6", "0", "16"}}));

  // The constant field dummy is 1 on both sides, so the join puts the single LOCLIM row beside
  // every area. NameFields then renames by position, which turns table_limit into dscr.
  const QueryResult limits = RunQuery(
      "NameFields(Select(LeftJoin(AddRPNField(Query(0),dummy,1),AddRecord(Unite(Field(dummy,N,1,6,"
      "0),Field(tipo,C,0,6,0)),1,LOCLIM),dummy,dummy),code,tipo,table_limit),codigo,tipo,dscr)",
      nullptr, {&areas});
  ASSERT_TRUE(limits.ok()) << limits.error();
  EXPECT_THAT(FieldNames(*limits), ElementsAre("codigo", "tipo", "dscr"));
  EXPECT_EQ(RowTexts(*limits),
            (Texts{{"1", "LOCLIM", "50"}, {"2", "LOCLIM", "0"}, {"3", "LOCLIM", "12"}}));
}

TEST(RunQuery, ReadsTheListsOfScreensAndMaps) {
  // Table 5 has two points in area 2, table 4 has one, and the row of area 1 must be left out.
  const tabela points =
      MakeTable({{"maparea", field::N(2)},
                 {"tablecodigo", field::N(4)},
                 {"pointx", field::N(4)},
                 {"pointy", field::N(4)}},
                {{std::int64_t{2}, std::int64_t{5}, std::int64_t{10}, std::int64_t{20}},
                 {std::int64_t{1}, std::int64_t{6}, std::int64_t{30}, std::int64_t{30}},
                 {std::int64_t{2}, std::int64_t{5}, std::int64_t{13}, std::int64_t{21}},
                 {std::int64_t{2}, std::int64_t{4}, std::int64_t{0}, std::int64_t{1}}});
  const tabela clients =
      MakeTable({{"code", field::N(6)}, {"name", field::C(40)}, {"deleted", field::L()}},
                {{std::int64_t{1}, "rita", std::int64_t{0}},
                 {std::int64_t{2}, "Bruno", std::int64_t{1}},
                 {std::int64_t{3}, "Ana", std::int64_t{0}}});
  Ini parameters;
  parameters.SetString("gtrltpoints", "Query(0)");
  parameters.SetString("client", "Query(1)");
  parameters.SetInt("sel_area", 2);
  // For table 5 the averages are (10 + 13) / 2 = 11.5 and (20 + 21) / 2 = 20.5, with a fraction
  // although the fields are whole numbers. The groups come out in order of their key, so 4
  // precedes 5 although 5 was read first.
  const QueryResult centres = RunQuery(
      "Group(Select(Filter(gtrltpoints,maparea,=,sel_area),tablecodigo,pointx,pointy),GROUP,"
      "AVERAGE,AVERAGE)",
      &parameters, {&points, &clients});
  ASSERT_TRUE(centres.ok()) << centres.error();
  EXPECT_EQ(RowTexts(*centres), (Texts{{"4", "0", "1"}, {"5", "11.5", "20.5"}}));
  // Bruno is marked as deleted and drops out; the two others change places, as Ana comes before
  // rita.
  const QueryResult names = RunQuery("Select(Sort(Filter(client,deleted,=,0),name,asc),code,name)",
                                     &parameters, {&points, &clients});
  ASSERT_TRUE(names.ok()) << names.error();
  EXPECT_EQ(RowTexts(*names), (Texts{{"3", "Ana"}, {"1", "rita"}}));
}

TEST(RunQuery, NamesTheStoredTablesAndOnlyReadsThem) {
  // The site is declared before the table, so it is also destroyed after it.
  TemporarySite site;
  Table<ParamRow> params(
      TableInfo{.object = "gtrltest", .name = "files.data.param_test", .aliases = {"testparam"}});
  ASSERT_TRUE(params.Insert({.param_type = "TIVA", .code = "1", .description = "Normal"}));
  ASSERT_TRUE(params.Insert({.param_type = "TIVA", .code = "2", .description = "Reduced"}));
  ASSERT_TRUE(params.Insert({.param_type = "ZONA", .code = "1", .description = "North"}));
  const std::uint64_t before = params.change_counter();
  // The same table is reached by its alias, by its object name in other case and by its full name.
  for (const char* name : {"testparam", "GTRLTEST", "files.data.param_test"}) {
    SCOPED_TRACE(name);
    const QueryResult result = RunQuery(
        Format("t = AddRecord(%s, TIVA, 3, Added)\nSelect(Filter(t, param_type, =, TIVA), code, "
               "description)",
               name));
    ASSERT_TRUE(result.ok()) << result.error();
    // The added row shows only in the result. If it reached the stored table, the next pass of the
    // loop would find it there and return four rows.
    EXPECT_EQ(RowTexts(*result), (Texts{{"1", "Normal"}, {"2", "Reduced"}, {"3", "Added"}}));
    // The result has no name of its own, even when it started from a stored table.
    EXPECT_TRUE(result->name().empty());
  }
  EXPECT_EQ(params.change_counter(), before);
  EXPECT_EQ(params.size(), 3);
}

TEST(RunQuery, ReturnsAndQueuesEveryFailure) {
  const tabela details = Details();
  // Positions in the messages count characters from 1: the comma after Select(Query(0)) is the
  // 17th. The prefix is QUERY for faults in the text or its names, and the operation's name when
  // its own arguments are wrong.
  const std::pair<const char*, const char*> cases[] = {
      {"", "QUERY: empty query"},
      {"Filter(", "QUERY: Missing )"},
      {"Select(Query(0)),", "QUERY: Syntax error at character 17"},
      {"Select(Query(0),process", "QUERY: Missing )"},
      {"Select(Query(0),process) x", "QUERY: Syntax error at character 26"},
      {"Filter(Query(0), description, =, \"Cof)", "QUERY: Unterminated text"},
      {"Query(1)", "QUERY: Invalid query number"},
      {"Query(-1)", "QUERY: Invalid query number"},
      {"Query(Query(0))", "QUERY: Query( where a word was expected"},
      {"Drop(nowhere)", "QUERY: Unknown operation Drop"},
      {"Select(nowhere, code)", "QUERY: Unknown table nowhere"},
      {"Filter(Query(0), qnt, ~, 1)", "FILTER: Invalid operator ~"},
      {"Filter(Query(0), qnt, =)", "FILTER: Invalid number of arguments"},
      {"Sort(Query(0), qnt, up)", "SORT: Invalid direction up"},
      {"First(Query(0), many)", "FIRST: Invalid row count many"},
      {"Field(x, N, 0, 99999999999, 0)", "FIELD: Invalid definition of x"},
      {"a = Query(0)\nFilter(b, qnt, =, 1)", "QUERY: Unknown table b"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    // With the queue emptied first, the message taken below can only come from this case.
    DiscardQueuedMessages();
    const QueryResult result = RunQuery(text, nullptr, {&details});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), reason);
    // A failed result can still be read as a table, one without fields.
    EXPECT_EQ(result->field_count(), 0);
    const auto queued = TakeQueuedMessage();
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->text, reason);
  }
  // RunQueryInt gives the caller's default when the query fails, here for want of any input.
  EXPECT_EQ(RunQueryInt("Query(3)", -1), -1);
}

TEST(RunQuery, BoundsDepthAndSize) {
  const tabela details = Details();
  std::string deep = "Query(0)";
  // Each pass wraps the text in one more call, which ends 100 calls deep.
  for (int i = 0; i < 100; ++i) deep = "First(" + deep + ", 1)";
  EXPECT_EQ(RunQuery(deep, nullptr, {&details}).error(), "QUERY: query nested too deeply");

  // The two parameters name each other, so expanding them would never end; the limit on depth is
  // what stops it.
  Ini loop;
  loop.SetString("a", "First(b, 1)");
  loop.SetString("b", "a");
  EXPECT_EQ(RunQuery("a", &loop).error(), "QUERY: query nested too deeply");

  // Each parameter names the next twice: a billion tables without rows.
  Ini nest;
  // n0 would expand to 2^30 copies of n30. Only about 30 levels are nested, so the depth limit
  // doesn't apply, and without rows there is nothing to count but the work itself.
  for (int i = 0; i < 30; ++i)
    nest.SetString(Format("n%d", i), Format("Union(n%d, n%d)", i + 1, i + 1));
  nest.SetString("n30", "Field(x, N, 0, 1, 0)");
  EXPECT_EQ(RunQuery("n0", &nest).error(), "QUERY: query too large");

  // Each statement doubles the rows; the total allowed is soon spent.
  std::string doubling = "t = AddRecord(Field(x, C, 0, 255, 0), wide)\n";
  // One row doubled 40 times would be 2^40 rows.
  for (int i = 0; i < 40; ++i) doubling += "t = Union(t, t)\n";
  doubling += "t";
  EXPECT_THAT(RunQuery(doubling, nullptr, {&details}).error(), HasSubstr("too large"));

  std::string joined = "t = AddRecord(Field(x, C, 0, 255, 0), a, a, a, a)\n";
  // All values of x are equal, so each join squares the number of rows: 4, 16, 256, 65536 and then
  // 2^32. A limit checked only after a join had finished would come too late.
  for (int i = 0; i < 12; ++i) joined += "t = Select(InnerJoin(t, t, x, x), x)\n";
  EXPECT_THAT(RunQuery(joined, nullptr, {&details}).error(), HasSubstr("too large"));

  // Blanks count towards the length, although without them the query is just Query(0).
  std::string long_text(300 * 1024, ' ');
  long_text += "Query(0)";
  EXPECT_EQ(RunQuery(long_text, nullptr, {&details}).error(), "QUERY: query too long");
}

TEST(RunQuery, LeavesItsInputsAsTheyWere) {
  tabela details = Details();
  const Texts before = RowTexts(details);
  // The row is added to a table bound to t, with three values for nine fields; the caller's table
  // must not grow.
  ASSERT_TRUE(RunQuery("t = AddRecord(Query(0), 99, 1, Extra)\nt", nullptr, {&details}).ok());
  EXPECT_EQ(RowTexts(details), before);
}

}  // namespace
