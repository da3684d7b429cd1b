/*
 * Writes a file of stored queries into a temporary site, loads it and uses the queries by name.
 * The loaded set outlives a single call, so each test loads again after making its own site.
 */
#include "tabledb/query/stored_queries.h"

#include <gmock/gmock.h>

#include "core/format.h"
#include "query_fixtures.h"
#include "support/temporary_site.h"
#include "tabledb/query/run_query.h"

namespace {

// A line of the stored queries' file: name, line number, text.
std::string Line(const std::string& name, int line, const std::string& text) {
  // The columns are fixed: 20 for the name, 4 for the number and 250 for the text, padded with
  // blanks. Keep texts within 250, or the line grows past its columns.
  return Format("%-20s%4d%-250s\r\n", name, line, text);
}

TEST(StoredQueries, AreNamedInOtherQueriesAsTables) {
  TemporarySite site;
  site.Write("files/data/storedp.000",
             Line("cheap", 1, "low = Filter(Query(0), price, <, 2)") +
                 Line("cheap", 2, "Select(low, name)") +
                 Line("Priced", 1, "AddRPNField(cheap, double, 2, 2, MUL)"));
  ASSERT_TRUE(LoadStoredQueries());
  // Numbered lines are joined by line breaks into one query, and case is ignored in names.
  EXPECT_EQ(FindStoredQuery("CHEAP"), "low = Filter(Query(0), price, <, 2)\nSelect(low, name)");

  const tabela lines = MakeTable({{"name", field::C(6)}, {"price", field::M(6, 2)}},
                                 {{"tea", 1.5}, {"cake", 2.25}, {"water", 1.0}});
  // Inside cheap, Query(0) is the caller's input. Tea and water cost less than 2, and priced gives
  // each the constant 2 * 2 = 4.
  const QueryResult result = RunQuery("Sort(priced, name, asc)", nullptr, {&lines});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(RowTexts(*result), (Texts{{"tea", "4"}, {"water", "4"}}));
  // Names bound inside a stored query stay there.
  EXPECT_FALSE(RunQuery("low", nullptr, {&lines}).ok());
}

TEST(StoredQueries, ThatNameThemselvesAreRefused) {
  TemporarySite site;
  site.Write("files/data/storedp.000", Line("again", 1, "First(again, 1)"));
  ASSERT_TRUE(LoadStoredQueries());
  EXPECT_EQ(RunQuery("again").error(), "QUERY: query nested too deeply");
}

TEST(StoredQueries, AreNoneWithoutTheirFile) {
  TemporarySite site;
  // Loading must also forget a query named cheap that an earlier test in this process left behind.
  LoadStoredQueries();
  EXPECT_EQ(FindStoredQuery("cheap"), std::nullopt);
}

}  // namespace
