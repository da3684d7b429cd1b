/*
 * Writes query results into a table of parameters under each action and compares the rows left
 * afterwards. Result supplies the rows to write, Params the table as it stood before, and Summary
 * flattens the table so that one comparison covers keys, written fields and kept fields. The key
 * is param_type with code, and a write either takes effect as a whole or changes nothing.
 */
#include "tabledb/query/write_result.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "query_fixtures.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/params.h"

namespace {

// In memory, unless it has a name.
Table<ParamRow> Params(TableInfo info = {}) {
  Table<ParamRow> params(std::move(info));
  // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a function
  // that returns one.
  EXPECT_TRUE(params.Insert(
      {.param_type = "TIVA", .code = "1", .description = "Normal", .param_value = 23}));
  EXPECT_TRUE(params.Insert(
      {.param_type = "TIVA", .code = "2", .description = "Reduced", .param_value = 6}));
  EXPECT_TRUE(
      params.Insert({.param_type = "ZONA", .code = "1", .description = "North", .param_value = 3}));
  return params;
}

// Texts of the key and of what the result writes, and the value that it does not.
std::vector<std::string> Summary(const Table<ParamRow>& params) {
  std::vector<std::string> rows;
  for (const ParamRow& row : params.Rows()) {
    rows.push_back(row.param_type + "/" + row.code + " " + row.description + " " +
                   std::to_string(static_cast<int>(row.param_value)));
  }
  return rows;
}

// Codes come as numbers, and an extra field comes along.
tabela Result() {
  // The number 2 has to match the stored code "2", and DESCRIPTION has to match description. The
  // first row meets an existing key, while the second is new.
  return MakeTable({{"code", field::N(3)},
                    {"extra", field::N(3)},
                    {"DESCRIPTION", field::C(30)},
                    {"param_type", field::C(6)}},
                   {{std::int64_t{2}, std::int64_t{9}, "Intermediate", "TIVA"},
                    {std::int64_t{3}, std::int64_t{9}, "Exempt", "TIVA"}});
}

TEST(WriteResultToTable, MatchesFieldsByNameAndKeepsTheOthers) {
  Table<ParamRow> params = Params();
  ASSERT_TRUE(WriteResultToTable(Result(), TableAction::kInsertUpdate, params));
  // TIVA/2 gets its new description and keeps 6, a value the result doesn't mention. TIVA/3 is
  // new, so its value starts at 0.
  EXPECT_THAT(Summary(params), testing::ElementsAre("TIVA/1 Normal 23", "TIVA/2 Intermediate 6",
                                                    "TIVA/3 Exempt 0", "ZONA/1 North 3"));
}

TEST(WriteResultToTable, ReplacesAndErases) {
  Table<ParamRow> replaced = Params();
  ASSERT_TRUE(WriteResultToTable(Result(), TableAction::kReplace, replaced));
  // Rows without a match in the result are gone, yet TIVA/2 still keeps its 6 through the
  // replacement.
  EXPECT_THAT(Summary(replaced), testing::ElementsAre("TIVA/2 Intermediate 6", "TIVA/3 Exempt 0"));

  Table<ParamRow> erased = Params();
  ASSERT_TRUE(WriteResultToTable(Result(), TableAction::kDelete, erased));
  // Deleting goes by key alone. TIVA/3 isn't in the table, and that is no failure.
  EXPECT_THAT(Summary(erased), testing::ElementsAre("TIVA/1 Normal 23", "ZONA/1 North 3"));
}

TEST(WriteResultToTable, RefusesAResultWithoutTheKey) {
  Table<ParamRow> params = Params();
  const tabela keyless =
      MakeTable({{"code", field::C(10)}, {"description", field::C(20)}}, {{"1", "Changed"}});
  EXPECT_FALSE(WriteResultToTable(keyless, TableAction::kReplace, params));
  // Replacing removes rows, so the missing key field must be noticed before any row is touched.
  EXPECT_THAT(Summary(params),
              testing::ElementsAre("TIVA/1 Normal 23", "TIVA/2 Reduced 6", "ZONA/1 North 3"));
  const auto queued = TakeQueuedMessage();
  ASSERT_TRUE(queued);
  EXPECT_THAT(queued->text, testing::HasSubstr("param_type"));
}

// A stored table holds only what its file can hold.
TEST(WriteResultToTable, WritesNothingWhenTheTableRefusesARow) {
  TemporarySite site;
  // The site must exist before this named table and outlive it, which the order of declaration
  // ensures.
  Table<ParamRow> params = Params({.object = "params", .name = "files.data.param_test"});
  // The first row would be accepted and the second, with 1e9, is not. TIVA/1 must still show 23
  // and not 13 afterwards, and ZONA/1 must still be there.
  const tabela values = MakeTable(
      {{"param_type", field::C(4)}, {"code", field::C(10)}, {"param_value", field::N(12, 2)}},
      {{"TIVA", "1", 13.0}, {"TIVA", "2", 1e9}, {"TIVA", "4", 1.0}});
  EXPECT_FALSE(WriteResultToTable(values, TableAction::kReplace, params));
  EXPECT_THAT(Summary(params),
              testing::ElementsAre("TIVA/1 Normal 23", "TIVA/2 Reduced 6", "ZONA/1 North 3"));
}

TEST(WriteResultToTable, ReadsTheActionByName) {
  EXPECT_EQ(TableActionMode("insert_update"), TableAction::kInsertUpdate);
  EXPECT_EQ(TableActionMode("REPLACE"), TableAction::kReplace);
  EXPECT_EQ(TableActionMode("Delete"), TableAction::kDelete);
  // An unknown name gives no action at all, not a default one.
  EXPECT_EQ(TableActionMode("UPDATE"), std::nullopt);
}

}  // namespace
