/*
 * Checks the table operations, which take tables and return a QueryResult holding either a new
 * table or the text of a refusal. Many tests start from the five rows of Lines() and read the
 * result back as texts, by field position, so the order of its fields and rows matters to the
 * expected values. A refusal also leaves a message in a queue shared by the tests; ExpectRefused
 * takes it out again, which lets a later check find the queue empty.
 */
#include "tabledb/query/operations.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "query_fixtures.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Lines of orders, out of key order on purpose.
tabela Lines() {
  // The rows carry the edge cases the tests lean on: process 1 and product coffee both occur
  // twice, Tea is the one capitalised text, and the last row has a negative number, an empty text
  // and a zero price. Changing a row or its position changes expected values throughout.
  return MakeTable({{"process", field::N(6)},
                    {"product", field::C(10)},
                    {"qnt", field::N(4, 3)},
                    {"price", field::M(6, 2)}},
                   {{std::int64_t{3}, "coffee", 2.0, 0.8},
                    {std::int64_t{1}, "Tea", 1.0, 1.1},
                    {std::int64_t{2}, "cake", 0.5, 3.0},
                    {std::int64_t{1}, "coffee", 1.0, 0.8},
                    {std::int64_t{-4}, "", 1.0, 0.0}});
}

// Gives one field of each row in row order. Numbers come out without trailing zeros, so 2.0 is
// expected as "2" and 0.50 as "0.5".
std::vector<std::string> Column(const tabela& table, int field) {
  std::vector<std::string> column;
  for (const RowView row : table) column.push_back(row.Text(field));
  return column;
}

// The refusal is returned, and waits for the operator.
void ExpectRefused(const QueryResult& result, const std::string& reason) {
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error(), reason);
  // Taking the message removes it, so each expected refusal must pass through here or its message
  // would be met by a later check.
  const auto queued = TakeQueuedMessage();
  // Guards the dereferences below. It leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->text, reason);
  EXPECT_EQ(queued->error, ErrorType::kDatabase);
}

TEST(Filter, ComparesEachTypeAsItsFieldHoldsIt) {
  struct Case {
    const char* field;
    FilterOperator op;
    const char* value;
    std::vector<std::string> processes;
  };
  // Cases list the process numbers of the rows kept, in table order. Number values may be
  // hexadecimal (0x2 is 2) or have a fraction on an integer field: 1.5 keeps 1 and -4 but not 2,
  // so it isn't rounded up. The PRODUCT case shows that field names ignore case, since the lookup
  // succeeds even though no row matches.
  const Case cases[] = {
      {"process", FilterOperator::kEqual, "1", {"1", "1"}},
      {"process", FilterOperator::kNotEqual, "1", {"3", "2", "-4"}},
      {"process", FilterOperator::kLess, "0x2", {"1", "1", "-4"}},
      {"process", FilterOperator::kGreaterOrEqual, "-4", {"3", "1", "2", "1", "-4"}},
      {"process", FilterOperator::kLessOrEqual, "1.5", {"1", "1", "-4"}},
      {"qnt", FilterOperator::kGreater, "1", {"3"}},
      {"price", FilterOperator::kEqual, "0.8", {"3", "1"}},
      // Texts compare byte by byte: capitals first, and case counts.
      {"product", FilterOperator::kLess, "cake", {"1", "-4"}},
      {"product", FilterOperator::kEqual, "tea", {}},
      {"product", FilterOperator::kEqual, "", {"-4"}},
      {"PRODUCT", FilterOperator::kGreater, "coffee", {}},
  };
  for (const Case& c : cases) {
    // Names the failing case by field, operator number and value, as all cases share the same
    // assertions.
    SCOPED_TRACE(testing::Message() << c.field << " " << static_cast<int>(c.op) << " " << c.value);
    const QueryResult result = FilterTableByText(Lines(), c.field, c.op, c.value);
    // Stops the test on a refusal, because the next lines dereference the result.
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(Column(*result, 0), c.processes);
    EXPECT_EQ(result->field_count(), 4);
  }
  EXPECT_EQ(Column(*FilterTableByInt(Lines(), "process", FilterOperator::kGreater, 1), 0),
            (std::vector<std::string>{"3", "2"}));
  EXPECT_EQ(Column(*FilterTableByDouble(Lines(), "qnt", FilterOperator::kLess, 1), 0),
            (std::vector<std::string>{"2"}));
}

TEST(Filter, ReadsBothOperatorCodings) {
  // One function can take both codings because they don't overlap: the numbers run from 0 to 5,
  // while the characters have far higher codes, such as 33 for '!' in ASCII. Code 6 belongs to
  // neither.
  EXPECT_EQ(FilterOperatorFromCode(0), FilterOperator::kLess);
  EXPECT_EQ(FilterOperatorFromCode(1), FilterOperator::kEqual);
  EXPECT_EQ(FilterOperatorFromCode(2), FilterOperator::kLessOrEqual);
  EXPECT_EQ(FilterOperatorFromCode(3), FilterOperator::kGreater);
  EXPECT_EQ(FilterOperatorFromCode(4), FilterOperator::kNotEqual);
  EXPECT_EQ(FilterOperatorFromCode(5), FilterOperator::kGreaterOrEqual);
  EXPECT_EQ(FilterOperatorFromCode('='), FilterOperator::kEqual);
  EXPECT_EQ(FilterOperatorFromCode('!'), FilterOperator::kNotEqual);
  EXPECT_EQ(FilterOperatorFromCode('<'), FilterOperator::kLess);
  EXPECT_EQ(FilterOperatorFromCode('>'), FilterOperator::kGreater);
  EXPECT_EQ(FilterOperatorFromCode(6), std::nullopt);
  // Blanks around the operator are ignored, but the text must be a known operator: a doubled
  // equals sign gives no value.
  EXPECT_EQ(FilterOperatorFromText(" <> "), FilterOperator::kNotEqual);
  EXPECT_EQ(FilterOperatorFromText("=="), std::nullopt);
}

TEST(Filter, RefusesAnUnknownFieldAndAValueOfTheWrongType) {
  ExpectRefused(FilterTableByText(Lines(), "price2", FilterOperator::kEqual, "1"),
                "FILTER: Invalid field name price2");
  ExpectRefused(FilterTableByText(Lines(), "process", FilterOperator::kEqual, "one"),
                "FILTER: Invalid value one for field process");
  // A table without fields matches nothing, and that is no error.
  const QueryResult none = FilterTableByInt(tabela(), "code", FilterOperator::kEqual, 1);
  EXPECT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  // Holds only because the two refusals above have already had their messages taken.
  EXPECT_FALSE(TakeQueuedMessage());
}

TEST(Filter, KeepsTheRowsWhoseValueOccursInTheOtherTable) {
  // The two fields differ in type, integers against numbers with two decimals, yet 1 matches 1.00.
  // The 7.5 matches nothing. Rows keep the order of the filtered table, not that of the wanted
  // values.
  const tabela wanted = MakeTable({{"code", field::N(6, 2)}}, {{1.0}, {2.0}, {7.5}});
  EXPECT_EQ(Column(*FilterTableInTable(Lines(), "process", wanted, "code"), 0),
            (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(Column(*FilterTableNotInTable(Lines(), "process", wanted, "code"), 0),
            (std::vector<std::string>{"3", "-4"}));
  // Matching is by exact case here too, so "tea" doesn't bring in the row with Tea.
  const tabela names = MakeTable({{"name", field::C(10)}}, {{"coffee"}, {"tea"}});
  EXPECT_EQ(Column(*FilterTableInTable(Lines(), "product", names, "name"), 0),
            (std::vector<std::string>{"3", "1"}));
  // The other table without fields holds no value.
  EXPECT_THAT(RowTexts(*FilterTableInTable(Lines(), "product", tabela(), "name")), IsEmpty());
  // With no values to compare against, nothing can be found, so the negated filter keeps all five
  // rows.
  EXPECT_EQ(FilterTableNotInTable(Lines(), "product", tabela(), "name")->size(), 5);
  ExpectRefused(FilterTableInTable(Lines(), "product", names, "code"),
                "FILTER: Invalid field name code");
}

TEST(Operations, TakeTheirListsAsCommaSeparatedTexts) {
  const tabela products =
      MakeTable({{"code", field::N(6)},
                 {"family", field::N(4)},
                 {"short_name", field::C(13)},
                 {"qnt", field::N(4)}},
                {{std::int64_t{1}, std::int64_t{100}, "Espresso", std::int64_t{2}},
                 {std::int64_t{2}, std::int64_t{100}, "Espresso", std::int64_t{3}},
                 {std::int64_t{3}, std::int64_t{200}, "Water", std::int64_t{1}}});
  EXPECT_EQ(RowTexts(*SelectFields(products, "code,short_name"))[2],
            (std::vector<std::string>{"3", "Water"}));
  // Taking qnt twice and naming only three of the four fields leaves the copy under its old name.
  // The table then has both quantity and qnt, holding equal values.
  const tabela quantities = *NameFields(*SelectFields(products, "family,short_name,qnt,qnt"),
                                        "family,short_name,quantity");
  // GroupTable needs one operation per field, so the spare qnt is dropped first. The two Espresso
  // rows share family 100 and fold into 2 + 3 = 5.
  EXPECT_EQ(RowTexts(*GroupTable(*SelectFields(quantities, "family,short_name,quantity"),
                                 "GROUP,GROUP,SUM")),
            (Texts{{"100", "Espresso", "5"}, {"200", "Water", "1"}}));
  // The new field goes last, at position 4. It multiplies the two copies and negates: 3 * 3 gives
  // -9.
  EXPECT_EQ(Column(*AddRPNField(quantities, "moved", "quantity,qnt,MUL,NEG"), 4),
            (std::vector<std::string>{"-4", "-9", "-1"}));
}

TEST(Select, TakesTheNamedFieldsInOrder) {
  // Blanks around a name are ignored, and a field may be taken more than once, keeping its name
  // each time.
  const QueryResult result = SelectFields(Lines(), " price ,process,price");
  ASSERT_TRUE(result.ok());
  EXPECT_THAT(FieldNames(*result), ElementsAre("price", "process", "price"));
  EXPECT_EQ(RowTexts(*result)[1], (std::vector<std::string>{"1.1", "1", "1.1"}));
  EXPECT_EQ(result->size(), 5);
  ExpectRefused(SelectFields(Lines(), "process,prize"), "SELECT: Invalid field name prize");
}

TEST(NameFields, RenamesTheFirstFields) {
  // Names are given by position. Fields beyond the list keep theirs, and the rows are untouched;
  // more names than fields are refused.
  const QueryResult result = NameFields(Lines(), "doc,name");
  ASSERT_TRUE(result.ok());
  EXPECT_THAT(FieldNames(*result), ElementsAre("doc", "name", "qnt", "price"));
  EXPECT_EQ(RowTexts(*result), RowTexts(Lines()));
  EXPECT_EQ(result->FieldIndex("NAME"), 1);
  ExpectRefused(NameFields(Lines(), "a,b,c,d,e"), "NAMEFIELDS: more names than fields");
}

TEST(Sort, IsStableAndReadsTextsAlphabetically) {
  // Alphabetical order ignores case and puts Tea last, whereas the filters compare bytes and put
  // it before cake.
  EXPECT_EQ(Column(*SortTable(Lines(), "product", true), 1),
            (std::vector<std::string>{"", "cake", "coffee", "coffee", "Tea"}));
  // Equal keys keep their order: the coffee of process 3 came first.
  EXPECT_EQ(Column(*SortTable(Lines(), "product", false), 0),
            (std::vector<std::string>{"1", "3", "1", "2", "-4"}));
  // Later keys only decide between rows equal in the earlier ones: the two prices of 0.8 are
  // ordered by process downwards, 3 before 1.
  const SortKey keys[] = {{"price", true}, {"process", false}};
  EXPECT_EQ(Column(*SortTable(Lines(), keys), 0),
            (std::vector<std::string>{"-4", "3", "1", "1", "2"}));
  ExpectRefused(SortTable(Lines(), "nothing", true), "SORT: Invalid field name nothing");
}

TEST(Group, FoldsTheRowsOfEachGroupInTheOrderOfTheGroupFields) {
  // Operations go by position, one per field, and may be in small letters. Process 1 has two rows:
  // quantities 1 + 1 give 2 and the count is 2. MAX compares texts by bytes, so coffee beats Tea.
  // The count takes the place of price and keeps that field's name.
  const QueryResult result = GroupTable(Lines(), "GROUP,max,SUM,COUNT");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_THAT(FieldNames(*result), ElementsAre("process", "product", "qnt", "price"));
  EXPECT_EQ(RowTexts(*result), (Texts{{"-4", "", "1", "1"},
                                      {"1", "coffee", "2", "2"},
                                      {"2", "cake", "0.5", "1"},
                                      {"3", "coffee", "2", "1"}}));

  // SUB gives the sum with its sign turned: coffee has processes 3 and 1, hence -4, and the single
  // -4 becomes 4. AVERAGE gives (2 + 1) / 2 = 1.5. Groups come in byte order, so Tea stands before
  // cake, unlike in SortTable.
  const QueryResult by_name = GroupTable(Lines(), "SUB,GROUP,AVERAGE,MIN");
  ASSERT_TRUE(by_name.ok()) << by_name.error();
  EXPECT_EQ(RowTexts(*by_name), (Texts{{"4", "", "1", "0"},
                                       {"-1", "Tea", "1", "1.1"},
                                       {"-2", "cake", "0.5", "3"},
                                       {"-4", "coffee", "1.5", "0.8"}}));
}

TEST(Group, WithoutGroupFieldsGivesOneRowEvenOfNothing) {
  const tabela empty = *FilterTableByInt(Lines(), "process", FilterOperator::kGreater, 100);
  const QueryResult result = GroupTable(empty, "SUM,MAX,AVERAGE,COUNT");
  ASSERT_TRUE(result.ok());
  // Over no rows, sums, counts and averages are 0 and the largest text is empty; the average
  // doesn't fail on a count of zero.
  EXPECT_EQ(RowTexts(*result), (Texts{{"0", "", "0", "0"}}));
  EXPECT_EQ(RowTexts(*GroupTable(Lines(), "COUNT,MIN,SUM,SUM")), (Texts{{"5", "", "5.5", "5.7"}}));
  // With a group field, nothing stays nothing.
  EXPECT_TRUE(GroupTable(empty, "GROUP,MAX,SUM,SUM")->empty());
}

TEST(Group, WidensSumsSoThatTheyFit) {
  tabela many = MakeTable({{"unit", field::N(2)}, {"amount", field::M(2, 2)}}, {});
  // AddRecords returns a new table, so the result is assigned back each time. The fields declare
  // no key, and the 300 equal rows therefore all stay.
  for (int i = 0; i < 300; ++i) many = *AddRecords(many, std::vector<std::string>{"99", "99.99"});
  const QueryResult result = GroupTable(many, "SUM,SUM");
  ASSERT_TRUE(result.ok());
  // A two-digit field can't hold 300 * 99 = 29700, so the result field must grow to at least five
  // digits. The money field also grows, and stays money.
  EXPECT_EQ(RowTexts(*result), (Texts{{"29700", "29997"}}));
  EXPECT_GE(result->GetFieldDef(0).spec.width, 5);
  EXPECT_EQ(result->GetFieldDef(1).spec.type, FieldType::kMoney);
}

TEST(Group, RefusesOperationsThatDoNotFit) {
  ExpectRefused(GroupTable(Lines(), "GROUP,SUM"),
                "GROUP: table has more fields than group operations");
  ExpectRefused(GroupTable(Lines(), "GROUP,COUNT,SUM,TOTAL"), "GROUP: invalid operation name");
  // The second SUM falls on nothing wrong; it is the first one, over the text field product, that
  // is refused.
  ExpectRefused(GroupTable(Lines(), "GROUP,SUM,SUM,SUM"),
                "GROUP: invalid operation for field type");
  ExpectRefused(GroupTable(Lines(), "GROUP,COUNT,SUM,SUM,SUM"),
                "GROUP: table has fewer fields than group operations");
  // Each value fits its 18 digits, but eleven of them make 9.9e18, past the signed 64-bit limit of
  // about 9.22e18. Ten would still fit, so the number of rows matters.
  const tabela huge = MakeTable({{"n", field::N(18)}}, {{std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}},
                                                        {std::int64_t{900'000'000'000'000'000}}});
  ExpectRefused(GroupTable(huge, "SUM"), "GROUP: sum too large");
}

TEST(Join, PairsTheRowsWithEqualValuesInTheLeftOrder) {
  const tabela products = MakeTable(
      {{"name", field::C(10)}, {"family", field::N(3)}},
      {{"coffee", std::int64_t{10}}, {"cake", std::int64_t{20}}, {"coffee", std::int64_t{11}}});
  // The result has all fields of the left table followed by all of the right, the compared one
  // included, so family is at position 5.
  const QueryResult inner = JoinTablesInner(Lines(), products, "product", "name");
  ASSERT_TRUE(inner.ok());
  EXPECT_THAT(FieldNames(*inner),
              ElementsAre("process", "product", "qnt", "price", "name", "family"));
  // A left row appears once for each match: coffee has families 10 and 11, so processes 3 and 1
  // each come twice, with the matches in the right table's order. Tea and the empty product have
  // none and drop out.
  EXPECT_EQ(Column(*inner, 0), (std::vector<std::string>{"3", "3", "2", "1", "1"}));
  EXPECT_EQ(Column(*inner, 5), (std::vector<std::string>{"10", "11", "20", "10", "11"}));

  const QueryResult left = JoinTablesLeft(Lines(), products, "product", "name");
  ASSERT_TRUE(left.ok());
  EXPECT_EQ(Column(*left, 0), (std::vector<std::string>{"3", "3", "1", "2", "1", "1", "-4"}));
  // A left row without a match stays in its place, with the right-hand fields filled by an empty
  // text and 0.
  EXPECT_EQ(RowTexts(*left)[2], (std::vector<std::string>{"1", "Tea", "1", "1.1", "", "0"}));
  ExpectRefused(JoinTablesInner(Lines(), products, "product", "code"),
                "JOIN: Invalid field name code");
}

TEST(Join, MatchesNumbersWhateverTheirTypes) {
  const tabela one = MakeTable({{"dummy", field::N(6, 2)}}, {{1.0}, {2.0}});
  const tabela other =
      MakeTable({{"dummy", field::N(6)}, {"kind", field::C(6)}}, {{std::int64_t{1}, "LOCLIM"}});
  // 1.00 matches the integer 1. Both fields called dummy remain, giving three columns.
  EXPECT_EQ(RowTexts(*JoinTablesLeft(one, other, "dummy", "dummy")),
            (Texts{{"1", "1", "LOCLIM"}, {"2", "0", ""}}));
}

TEST(Union, AppendsTheSecondTableAndWidensItsFields) {
  const tabela narrow =
      MakeTable({{"code", field::N(2)}, {"name", field::C(3)}}, {{std::int64_t{1}, "abc"}});
  const tabela wide =
      MakeTable({{"other", field::N(5, 2)}, {"text", field::C(8)}}, {{123.25, "abcdefgh"}});
  // Fields pair up by position, whatever their names, and the first table's names are kept. The
  // result must be wider than the first table's fields, or 123.25 would not fit two digits nor
  // "abcdefgh" three characters.
  const QueryResult result = UnionTables(narrow, wide);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_THAT(FieldNames(*result), ElementsAre("code", "name"));
  EXPECT_EQ(RowTexts(*result), (Texts{{"1", "abc"}, {"123.25", "abcdefgh"}}));

  ExpectRefused(UnionTables(narrow, Lines()), "UNION: Tables have different field counts");
  // Two messages tell type clashes apart: a text against a number is reported as different types,
  // a date against a number as incompatible ones.
  ExpectRefused(UnionTables(narrow, MakeTable({{"a", field::C(2)}, {"b", field::C(2)}}, {})),
                "UNION: Tables have different field types");
  ExpectRefused(UnionTables(narrow, MakeTable({{"a", field::D()}, {"b", field::C(2)}}, {})),
                "UNION: Tables have incompatible field types");
}

TEST(Unite, PutsTablesSideBySideAndReadsZeroPastTheShorter) {
  const tabela codes = MakeTable({{"code", field::N(2)}}, {{std::int64_t{1}}, {std::int64_t{2}}});
  const tabela names = MakeTable({{"name", field::C(3)}}, {{"one"}});
  // Rows pair by position with no comparison of values. The longer table sets the row count on
  // whichever side it stands.
  EXPECT_EQ(RowTexts(*UniteTwoTables(codes, names)), (Texts{{"1", "one"}, {"2", ""}}));
  EXPECT_EQ(RowTexts(*UniteTwoTables(names, codes)), (Texts{{"one", "1"}, {"", "2"}}));
}

TEST(First, TakesAtMostThatManyRows) {
  EXPECT_EQ(Column(*TakeFirstRows(Lines(), 2), 0), (std::vector<std::string>{"3", "1"}));
  // A limit above the row count gives the whole table, and zero or a negative limit gives an empty
  // one without a refusal.
  EXPECT_EQ(TakeFirstRows(Lines(), 9)->size(), 5);
  EXPECT_EQ(TakeFirstRows(Lines(), 0)->size(), 0);
  EXPECT_EQ(TakeFirstRows(Lines(), -3)->size(), 0);
}

TEST(AddRPNField, ComputesAFieldForEachRow) {
  // Operands come before their operator: 2 * 0.8 is rounded as money and negated to -1.6. The last
  // row's negated zero must read "0", with no minus sign.
  const QueryResult total = AddRPNField(Lines(), "total", "qnt,price,MUL,ROUNDMONEY,NEG");
  ASSERT_TRUE(total.ok()) << total.error();
  EXPECT_EQ(Column(*total, 4), (std::vector<std::string>{"-1.6", "-1.1", "-1.5", "-0.8", "0"}));
  EXPECT_EQ(total->schema()->kind(4), ValueKind::kDouble);

  // Integers stay integers, unless something divides.
  const QueryResult negated = AddRPNField(Lines(), "local", "process,NEG,ABS,3,SUB");
  ASSERT_TRUE(negated.ok());
  EXPECT_EQ(negated->schema()->kind(4), ValueKind::kInteger);
  EXPECT_EQ(Column(*negated, 4), (std::vector<std::string>{"0", "-2", "-1", "-2", "1"}));
  // Computes 3 / (process - 1). Process 3 gives 1.5 and -4 gives -0.6; process 1 divides by zero,
  // which yields 0 and no refusal.
  const QueryResult shares = AddRPNField(Lines(), "share", "3,process,1,SUB,DIV");
  ASSERT_TRUE(shares.ok());
  EXPECT_EQ(Column(*shares, 4), (std::vector<std::string>{"1.5", "0", "3", "0", "-0.6"}));
  EXPECT_EQ(Column(*AddRPNField(Lines(), "offset", "0"), 4),
            (std::vector<std::string>{"0", "0", "0", "0", "0"}));
}

TEST(AddRPNField, RefusesWhatItCannotCompute) {
  // An expression must end with exactly one value: here MUL lacks its second operand, and in the
  // next check two values are left over.
  ExpectRefused(AddRPNField(Lines(), "x", "qnt,MUL"), "ADDRPNFIELD: Invalid expression");
  ExpectRefused(AddRPNField(Lines(), "x", "qnt,price"), "ADDRPNFIELD: Invalid expression");
  ExpectRefused(AddRPNField(Lines(), "x", "qnt,amount,ADD"),
                "ADDRPNFIELD: Invalid field name amount");
  ExpectRefused(AddRPNField(Lines(), "x", "product,1,ADD"), "ADDRPNFIELD: product is not a number");
  // The constant is the largest signed 64-bit integer, so multiplying it by process 3 overflows
  // and is refused.
  ExpectRefused(AddRPNField(Lines(), "x", "process,9223372036854775807,MUL"),
                "ADDRPNFIELD: value too large");
}

TEST(FieldAndAddRecord, BuildATableFromValues) {
  // The arguments after the name are the type letter, in either case, whether the field is a key,
  // the width and the decimals. A date accepts width 0, which a text field refuses.
  const QueryResult code = MakeFieldTable("tipo", "n", true, 6, 0);
  const QueryResult flags = MakeFieldTable("mloc_autf", "N", false, 10, 0);
  const QueryResult day = MakeFieldTable("day", "D", false, 0, 0);
  ASSERT_TRUE(code.ok() && flags.ok() && day.ok());
  const tabela fields = *UniteTwoTables(*UniteTwoTables(*code, *flags), *day);
  // Values fill the rows field by field. Seven values over three fields make two full rows and a
  // third with only its first field, the rest reading 0 and an empty date. Hexadecimal 0x0010000
  // is 65536, and dates are read in both written forms.
  const std::vector<std::string> values = {"2",  "0x0010000",  "28/12/2026", "1",
                                           "-5", "2026-01-02", "3"};
  const QueryResult table = AddRecords(fields, values);
  ASSERT_TRUE(table.ok()) << table.error();
  EXPECT_EQ(RowTexts(*table),
            (Texts{{"2", "65536", "2026-12-28"}, {"1", "-5", "2026-01-02"}, {"3", "0", ""}}));

  // The key of a declared field orders the rows, and a later row replaces one with its key.
  const QueryResult keyed = AddRecords(*code, std::vector<std::string>{"5", "1", "5"});
  EXPECT_EQ(RowTexts(*keyed), (Texts{{"1"}, {"5"}}));

  ExpectRefused(AddRecords(fields, std::vector<std::string>{"x"}),
                "ADDRECORD: Invalid value x for field tipo");
  ExpectRefused(MakeFieldTable("x", "Q", false, 4, 0), "FIELD: Invalid field type Q");
  ExpectRefused(MakeFieldTable("x", "C", false, 0, 0), "FIELD: Invalid width 0.0 for x");
  ExpectRefused(MakeFieldTable("x", "N", false, 40, 0), "FIELD: Invalid width 40.0 for x");
}

TEST(Cast, GivesEachFieldTheTypeOfTheTemplate) {
  const tabela model = MakeTable({{"a", field::C(4)}, {"b", field::N(4)}, {"c", field::D()}}, {});
  const tabela given = MakeTable({{"x", field::N(4)}, {"y", field::C(6)}, {"z", field::C(10)}},
                                 {{std::int64_t{12}, "34", "28/12/2026"}});
  // Types are taken from the template by position while the given table keeps its names. Values
  // are converted: 12 becomes a text, "34" a number and "28/12/2026" a date.
  const QueryResult result = CastTable(given, model);
  ASSERT_TRUE(result.ok());
  EXPECT_THAT(FieldNames(*result), ElementsAre("x", "y", "z"));
  EXPECT_EQ(result->GetFieldDef(1).spec, field::N(4));
  EXPECT_EQ(RowTexts(*result), (Texts{{"12", "34", "2026-12-28"}}));
  ExpectRefused(CastTable(Lines(), model), "CAST: Tables have diferent field counts");
}

}  // namespace
