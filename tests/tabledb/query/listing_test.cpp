/*
 * Prints small in-memory tables through PrintListing and compares the output line by line, so
 * padding, cutting and line breaks must match to the character. The format string is read left to
 * right beside the row's fields: some items take the next field, while spacing and line break
 * items take none.
 */
#include <gmock/gmock.h>

#include "core/translation.h"
#include "query_fixtures.h"
#include "tabledb/tabela.h"

namespace {

using testing::ElementsAre;

TEST(PrintListing, PrintsTheHeaderAndARowALineByTheColumnFormats) {
  const tabela deletions = MakeTable(
      {{"shift", field::N(1)},
       {"opening_hour", field::C(5)},
       {"closing_hour", field::C(5)},
       {"table_id", field::N(4)},
       {"internal_name", field::C(16)},
       {"total", field::M(8, 2)}},
      {{std::int64_t{1}, "12:00", "12:40", std::int64_t{5}, "Ana", 12.5},
       {std::int64_t{2}, "20:05", "21:00", std::int64_t{123}, "Rui Costa Lopes", 1234.0}});
  // The 1:S items print a blank and use up no field, so eight items serve six fields. A text
  // longer than its column is cut: "Rui Costa Lopes" in 12 places gives "Rui Costa Lo".
  EXPECT_THAT(deletions.PrintListing("T Open. Close Tab. Employee  open. Value",
                                     " 1:I, 1:S, 6:C:L, 6:C:L, 4:I:R, 1:S,12:C:L, 9:M:R"),
              ElementsAre("T Open. Close Tab. Employee  open. Value",
                          "1 12:00 12:40    5 Ana             12.50",
                          "2 20:05 21:00  123 Rui Costa Lo  1234.00"));
}

TEST(PrintListing, BreaksRowsIntoLinesAndShowsLabels) {
  const tabela cancellations =
      MakeTable({{"internal_name", field::C(16)},
                 {"client_code", field::N(6)},
                 {"operation_type", field::N(2)},
                 {"qnt", field::N(6, 3)},
                 {"description", field::C(20)},
                 {"total", field::M(8, 2)}},
                {{"Ana", std::int64_t{999999}, std::int64_t{2}, 1.0, "Coffee", 0.7},
                 {"Rui", std::int64_t{42}, std::int64_t{3}, 2.5, "Cake", 3.5}});
  EXPECT_THAT(cancellations.PrintListing("Employee  Client\n   Wast    Qt. Product         Value",
                                         "10:C:L, 9:L:R.999999.Eventual, 0:N, 3:S, 4:L:L.2.Sem.Com,"
                                         " 7:F:R.2, 1:S,14:C:L, 9:M:R, 5:I"),
              ElementsAre("Employee  Client", "   Wast    Qt. Product         Value",
                          "Ana        Eventual", "   Sem    1.00 Coffee             0.70",
                          "Rui              42", "   Com    2.50 Cake               3.50"));
}

TEST(PrintListing, TranslatesTextColumnsAndLabels) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Cancelled", "Anulado");
  dictionary.Add("pt-PT", "Eventual", "Ocasional");
  SetProgramDictionary(dictionary);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  const tabela states =
      MakeTable({{"state", field::C(10)}, {"note", field::C(10)}, {"client", field::N(6)}},
                {{"Cancelled", "Cancelled", std::int64_t{999999}}});
  // An empty header gives no line. T translates the field's text while C prints the same word
  // unchanged.
  EXPECT_THAT(states.PrintListing("", "10:T, 10:C, 10:L:L.999999.Eventual"),
              ElementsAre("Anulado   Cancelled Ocasional"));
}

}  // namespace
