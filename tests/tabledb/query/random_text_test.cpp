// Whatever arrives as a query, the answer is a result or a reason, never a crash or a hang.

#include <gmock/gmock.h>

#include <random>

#include "core/error_queue.h"
#include "query_fixtures.h"
#include "tabledb/query/run_query.h"

namespace {

// The seed is fixed, so a failure comes back on the next run. Lengths start at 0, which puts the
// empty text among the refused ones, and each byte may take any value, zero bytes included.
TEST(RandomText, RandomBytesAreRefused) {
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text(std::uniform_int_distribution<int>(0, 200)(random), '\0');
    for (char& c : text) c = static_cast<char>(random());
    const QueryResult result = RunQuery(text);
    // PrintToString escapes the bytes that can't be printed, so that the failing text can be read
    // in the log.
    ASSERT_FALSE(result.ok()) << testing::PrintToString(text);
    ASSERT_FALSE(result.error().empty());
    // Each refusal leaves a message in the queue, which would otherwise grow through all the
    // rounds.
    DiscardQueuedMessages();
  }
}

// Pieces of the language in any order, and sound queries with bytes changed, reach far into the
// parser and the operations.
TEST(RandomText, MangledQueriesGiveAResultOrAReason) {
  // Three rows that differ in awkward ways: code 2 comes twice, so grouping and joining meet
  // duplicates, one name is empty and one price is negative.
  const tabela lines =
      MakeTable({{"code", field::N(4)}, {"name", field::C(6)}, {"price", field::M(6, 2)}},
                {{std::int64_t{1}, "tea", 1.5},
                 {std::int64_t{2}, "cake", 2.25},
                 {std::int64_t{2}, "", -1.0}});
  // Openings of calls stand apart from their closing brackets, so most mixtures are unbalanced,
  // while whole pieces such as Query(0) and p let short ones succeed. The long hexadecimal number
  // is the largest signed 64-bit value, for arithmetic and counts at their limit.
  const char* const pieces[] = {"Filter(",
                                "Select(",
                                "Sort(",
                                "Group(",
                                "InnerJoin(",
                                "LeftJoin(",
                                "Union(",
                                "Unite(",
                                "First(",
                                "Cast(",
                                "NameFields(",
                                "AddRPNField(",
                                "Field(",
                                "AddRecord(",
                                "Query(",
                                "Query(0)",
                                "code",
                                "name",
                                "price",
                                ",",
                                ")",
                                "(",
                                "=",
                                "<>",
                                ">=",
                                "IN",
                                "NOT IN",
                                "\"x\"",
                                "\"",
                                "\n",
                                " ",
                                "x = ",
                                "0x7fffffffffffffff",
                                "-1",
                                "28/12/2026",
                                "GROUP",
                                "SUM",
                                "COUNT",
                                "AVERAGE",
                                "MIN",
                                "MAX",
                                "SUB",
                                "ADD",
                                "MUL",
                                "DIV",
                                "NEG",
                                "ABS",
                                "ROUNDMONEY",
                                "asc",
                                "desc",
                                "C",
                                "N",
                                "255",
                                "18",
                                "p",
                                "1"};
  // Each of these nests several operations, so that a changed byte can strike a name, a number or
  // a bracket deep inside a query that is otherwise well formed.
  const std::string sound[] = {
      "Group(Select(Filter(Query(0),code,>,0),code,price),GROUP,SUM)",
      "t = AddRPNField(Query(0),total,price,code,MUL)\nSort(InnerJoin(t,t,code,code),total,desc)",
      "AddRecord(Unite(Field(a,N,1,6,0),Field(b,C,0,6,0)),1,x,2,y)",
      "First(Union(Query(0),Cast(Query(0),Query(0))),2)"};
  Ini parameters;
  parameters.SetString("p", "Query(0)");
  parameters.SetString("q", "First(p, 1)");

  std::mt19937 random(11);
  int answered = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Even rounds string together 1 to 40 pieces; odd rounds spoil a sound query. That makes 10000
    // of each kind.
    if (round % 2 == 0) {
      for (int n = std::uniform_int_distribution<int>(1, 40)(random); n > 0; --n) {
        text += pieces[random() % std::size(pieces)];
      }
    } else {
      text = sound[random() % std::size(sound)];
      for (int n = std::uniform_int_distribution<int>(1, 3)(random); n > 0; --n) {
        // The length stays the same, as bytes are overwritten and not inserted. Two draws may hit
        // the same place, or write the byte that was already there, so some of these queries stay
        // sound.
        text[random() % text.size()] = static_cast<char>(random());
      }
    }
    const QueryResult result = RunQuery(text, &parameters, {&lines});
    if (result.ok()) {
      ++answered;
    } else {
      // Success isn't required here, only that a refusal gives its reason.
      ASSERT_FALSE(result.error().empty()) << text;
    }
    DiscardQueuedMessages();
  }
  // Enough of them were sound for the operations to run, and enough were not.
  EXPECT_GT(answered, 100);
  // Together the two bounds catch a parser that refuses nearly everything and one that accepts
  // nearly everything.
  EXPECT_LT(answered, 19000);
}

}  // namespace
