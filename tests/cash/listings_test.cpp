// The listings that users compose of a table: the fields printed in their columns, bounded,
// ordered, scaled and totalized, and the windows that make them.

#include "cash/listings.h"

#include <gmock/gmock.h>

#include "cash/listings_dialog.h"
#include "core/error_queue.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Base for tests of listings over real tables. A listing is one row in gtrllsdc for its name,
// table and width, plus one row in gtrllscp for each column, joined by the listing's code.
class Listings : public CashSite {
 protected:
  Listings() {
    EXPECT_TRUE(gtrlmart.Insert({.code = 2, .short_name = "Tea", .price1 = 1.50}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 1, .short_name = "Coffee", .price1 = 1.00}));
  }

  // A listing of the table with those printed fields, stored.
  static int Listing(const tabela& table, std::vector<ListingColumnRow> columns, int width = 40) {
    // The new key joins the header with its columns, so it is taken before either is inserted.
    const int code = gtrllsdc.NewKey().value_or(0);
    EXPECT_TRUE(gtrllsdc.Insert({.lst_codg = code,
                                 .lst_nome = "Prices",
                                 .lst_tabl = ListedTableName(table),
                                 .lst_cols = width}));
    for (ListingColumnRow& column : columns) {
      column.lscp_doc = code;
      // Numbers are printed as value x lscp_facA + lscp_facB. A factor left at 0 would turn each
      // number into lscp_facB, so an unset one becomes 1.
      if (column.lscp_facA == 0) column.lscp_facA = 1;
      EXPECT_TRUE(gtrllscp.Insert(column));
    }
    EXPECT_TRUE(gtrllsdc.Save() && gtrllscp.Save());
    return code;
  }
  // lscp_codg holds a field's position in its table, which this finds by name so that tests do not
  // depend on the order of the dictionary.
  static int Field(const tabela& table, const char* name) { return table.FieldIndex(name); }

  // The untrimmed lines of each job printed on printer 1.
  std::vector<std::vector<std::string>> Jobs() const { return SpooledJobs(site, 1, false); }
};

// A small table of each kind of field, for the bounds, the order and the lines.
class ListedRows : public Listings {
 protected:
  // The rows are in no sorted order by name, day or weight, so a selection that sorts can be told
  // from one that does not. The two equal weights of 2.50 leave a tie for a second sort field to
  // settle.
  ListedRows() {
    Add("beta", DateToDayNumber({2024, 3, 2}), 2.50, true, 7.25);
    Add("Alpha", DateToDayNumber({2024, 3, 1}), 2.50, false, 1.00);
    Add("gamma", DateToDayNumber({2024, 4, 1}), 1.00, true, 3.00);
  }
  // The positions 0 to 4 have to follow the field list of the table below. The day goes in as an
  // integer day number and the flag as 1 or 0.
  void Add(const char* name, DayNumber day, double weight, bool flag, double price) {
    Record row = table.NewRecord();
    row.SetText(0, name);
    row.SetInt(1, day);
    row.SetDouble(2, weight);
    row.SetInt(3, flag ? 1 : 0);
    row.SetDouble(4, price);
    table.Append(row);
  }
  std::vector<std::string> Names(const std::vector<int>& rows) const {
    std::vector<std::string> names;
    for (const int row : rows) names.push_back(table.GetRowAt(row).Text(0));
    return names;
  }

  // Initialised before the constructor's body runs, which lets that body append rows. A field's
  // place in this list is the lscp_codg used by the tests: 0 name, 1 day, 2 weight, 3 flag, 4
  // price.
  tabela table{std::vector<FieldDef>{{"name", field::C(10)},
                                     {"day", field::D()},
                                     {"weight", field::N(3, 2)},
                                     {"flag", field::L()},
                                     {"price", field::M(7, 2)}}};
};

TEST_F(Listings, AProductListingPrintsByNameWithItsTotalEndingInItsColumn) {
  const int listing = Listing(gtrlmart, {{.lscp_codg = Field(gtrlmart, "short_name"),
                                          .lscp_col = 1,
                                          .lscp_tam = 13,
                                          .lscp_ord = true},
                                         {.lscp_codg = Field(gtrlmart, "price1"),
                                          .lscp_col = 20,
                                          .lscp_tam = 10,
                                          .lscp_just = ListingAlignment::kRight,
                                          .lscp_tot = true}});
  // Prints to printer 1, the one that Jobs reads.
  PrintListing(gtrlmart, listing, 1);
  ASSERT_THAT(Jobs(), SizeIs(1));
  const std::vector<std::string> job = Jobs()[0];
  // Two products, the rule and the total.
  ASSERT_THAT(job, SizeIs(4)) << testing::PrintToString(job);
  // The price starts at column 20 and is 10 wide, so it ends at column 29. Aligned right, its 4
  // characters leave 29 - 4 = 25 before them: the 6 of "Coffee" and 19 blanks.
  EXPECT_EQ(job[0].substr(0, 29), "Coffee" + std::string(19, ' ') + "1.00");
  EXPECT_EQ(job[1].substr(0, 29), "Tea" + std::string(22, ' ') + "1.50");
  EXPECT_EQ(job[2], std::string(40, '-'));
  EXPECT_EQ(job[3].substr(0, 29), std::string(25, ' ') + "2.50");
  // find_last_not_of counts from 0, so position 28 is the column that also ends the prices above.
  EXPECT_EQ(job[3].find_last_not_of(' '), 28u);  // Column 29.
}

TEST_F(ListedRows, EachKindOfFieldIsPlacedScaledAndSummedInItsColumn) {
  const struct {
    const char* what;
    ListingColumnRow column;
    std::string line;  // Of the first row, "beta".
  } cases[] = {
      {"a new column starts at the first", {.lscp_codg = 0, .lscp_tam = 10}, "beta      "},
      {"centred",
       {.lscp_codg = 0, .lscp_col = 1, .lscp_tam = 8, .lscp_just = ListingAlignment::kCentred},
       "  beta    "},
      {"right",
       {.lscp_codg = 0, .lscp_col = 3, .lscp_tam = 6, .lscp_just = ListingAlignment::kRight},
       "    beta  "},
      {"cut to its width", {.lscp_codg = 0, .lscp_col = 2, .lscp_tam = 2}, " be       "},
      {"a date", {.lscp_codg = 1, .lscp_col = 1, .lscp_tam = 10}, "02/03/2024"},
      {"a flag", {.lscp_codg = 3, .lscp_col = 1, .lscp_tam = 1}, "S         "},
      {"a number, scaled",
       {.lscp_codg = 2, .lscp_col = 1, .lscp_tam = 6, .lscp_facA = 2, .lscp_facB = 1},
       "6.00      "},
      {"past the width", {.lscp_codg = 0, .lscp_col = 9, .lscp_tam = 4}, "        be"},
      // The size box takes a minus sign; such a width has no room for any text.
      {"a width below none, right",
       {.lscp_codg = 0, .lscp_col = 1, .lscp_tam = -9, .lscp_just = ListingAlignment::kRight},
       "          "},
      {"a width below none, centred",
       {.lscp_codg = 0, .lscp_col = 2, .lscp_tam = -9, .lscp_just = ListingAlignment::kCentred},
       "          "},
  };
  for (const auto& [what, column, line] : cases) {
    // Holds one optional entry per field, found by the field's position; an empty entry means that
    // the field is not part of the listing.
    ListingColumns columns(static_cast<std::size_t>(table.field_count()));
    columns[static_cast<std::size_t>(column.lscp_codg)] = column;
    // These cases do not pass through Listing, so the default factor is set here too.
    if (columns[static_cast<std::size_t>(column.lscp_codg)]->lscp_facA == 0) {
      columns[static_cast<std::size_t>(column.lscp_codg)]->lscp_facA = 1;
    }
    // One sum per field, in step with columns, for the line formatter to add to. It is new for
    // each case, so no case sees the sum of another.
    std::vector<double> sums(columns.size());
    EXPECT_EQ(FormatListingLine(table, columns, 10, table.GetRowAt(0), sums), line) << what;
  }
}

TEST_F(ListedRows, AMoneyColumnTotalsThePrintedValues) {
  const int listing = Listing(table,
                              {{.lscp_codg = 4,
                                .lscp_col = 1,
                                .lscp_tam = 8,
                                .lscp_just = ListingAlignment::kRight,
                                .lscp_tot = true,
                                .lscp_facA = 2,
                                .lscp_facB = 1}},
                              8);
  PrintListing(table, listing, 1);
  ASSERT_THAT(Jobs(), SizeIs(1));
  // 2 x 7.25 + 1, 2 x 1.00 + 1 and 2 x 3.00 + 1.
  EXPECT_THAT(Jobs()[0],
              ElementsAre("   15.50", "    3.00", "    7.00", std::string(40, '-'), "   25.50"));
}

TEST_F(ListedRows, BoundsPickTheRowsAndPrioritiesOrderThem) {
  // Puts each column at the position of its field, so the order within the list has no effect;
  // what orders the rows is lscp_ord together with lscp_pri.
  const auto select = [&](std::vector<ListingColumnRow> list) {
    ListingColumns columns(static_cast<std::size_t>(table.field_count()));
    for (ListingColumnRow& column : list)
      columns[static_cast<std::size_t>(column.lscp_codg)] = column;
    return Names(SelectListingRows(table, columns));
  };
  // With no column set there is no bound and no order, so all rows come back as they were added.
  EXPECT_THAT(select({}), ElementsAre("beta", "Alpha", "gamma"));
  // Texts compare as bytes, so a capital sorts first and "Alpha" lies outside "a".."h".
  EXPECT_THAT(select({{.lscp_codg = 0, .lscp_limi = true, .lscp_inf = "a", .lscp_sup = "h"}}),
              ElementsAre("beta", "gamma"));
  // The bounds are read as dates and not as text, and both ends belong to the range. Alpha falls
  // exactly on the lower one and is kept, while gamma comes one day after the upper one.
  EXPECT_THAT(
      select(
          {{.lscp_codg = 1, .lscp_limi = true, .lscp_inf = "1/3/2024", .lscp_sup = "31/3/2024"}}),
      ElementsAre("beta", "Alpha"));
  // An empty bound is no date, so nothing lies below it.
  EXPECT_THAT(select({{.lscp_codg = 1, .lscp_limi = true, .lscp_inf = "1/1/2024"}}), IsEmpty());
  // A flag compares as 1 or 0, so equal bounds of 1 pick the rows where it is set.
  EXPECT_THAT(select({{.lscp_codg = 3, .lscp_limi = true, .lscp_inf = "1", .lscp_sup = "1"}}),
              ElementsAre("beta", "gamma"));
  // The upper bound of 2.5 equals the weight of beta and Alpha and still lets them in; gamma with
  // 1.00 lies below the lower one.
  EXPECT_THAT(select({{.lscp_codg = 2, .lscp_limi = true, .lscp_inf = "2", .lscp_sup = "2.5"}}),
              ElementsAre("beta", "Alpha"));
  // Ordered by the weight (priority 5), its equal values by the name (priority 1), which ignores
  // case.
  EXPECT_THAT(select({{.lscp_codg = 0, .lscp_ord = true, .lscp_pri = 1},
                      {.lscp_codg = 2, .lscp_ord = true, .lscp_pri = 5}}),
              ElementsAre("gamma", "Alpha", "beta"));
  // Priority 0 still sorts: lscp_ord turns the ordering on, and the number serves to rank several
  // sorted fields.
  EXPECT_THAT(select({{.lscp_codg = 0, .lscp_ord = true, .lscp_pri = 0}}),
              ElementsAre("Alpha", "beta", "gamma"));

  // Without a row within the bounds nothing is printed, and that is said.
  const int listing = Listing(table, {{.lscp_codg = 1, .lscp_limi = true, .lscp_inf = "1/1/2024"}});
  // The message queue is global, so it is emptied first; otherwise the message taken below could
  // be one from an earlier step.
  DiscardQueuedMessages();
  PrintListing(table, listing, 1);
  EXPECT_THAT(Jobs(), IsEmpty());
  EXPECT_EQ(TakeQueuedMessage(), (QueuedMessage{ErrorType::kDatabase, "Empty Report."}));
  // Nor without a printed field, silently.
  PrintListing(table, Listing(table, {}), 1);
  // The count is still empty after both calls, so neither of them spooled a job, not even one with
  // blank pages.
  EXPECT_THAT(Jobs(), IsEmpty());
  EXPECT_EQ(TakeQueuedMessage(), std::nullopt);
}

TEST_F(Listings, TheWindowsMakeEditPrintAndDeleteAListing) {
  // The dialog is given the table, and its title and the lst_tabl of a new listing come from that
  // table's name.
  Operator manager([] { ShowListingsDialog(gtrlmart); });
  ASSERT_EQ(manager.Title(), "Report of gtrlmart");
  manager.Press("New");
  EXPECT_TRUE(manager.Shows("Are you sure you want to create a new configuration?"));
  manager.Press("OK");
  EXPECT_THAT(manager.Rows("Configurations"), ElementsAre("New Configuration"));
  // The code is kept for later, since the column rows and the checks after the deletion are found
  // by it. at(0) throws if the creation stored nothing.
  const int listing = gtrllsdc.Rows().at(0).lst_codg;
  EXPECT_EQ(gtrllsdc.Rows().at(0).lst_tabl, "gtrlmart");
  EXPECT_EQ(gtrllsdc.Rows().at(0).lst_cols, 40);

  manager.Press("Edit");
  ASSERT_EQ(manager.Title(), "Report Configuration - gtrlmart");
  manager.Press("Name").Type("Prices").PressKey(key::kEnter);
  manager.Choose("short_name").Press("Print").Choose("code");
  // The new column is there with nothing set but its factor.
  manager.Choose("short_name\t0\t0\tN\t\t\tN\t0\tE\tN\t1.00\t0.00");
  // Order is set without touching the priority, which stays 0 and is enough for printing by name.
  manager.Press("Size").Type("13").PressKey(key::kEnter).Press("Order").Choose("code");
  // What is typed beside a new mark is kept with it.
  manager.Choose("name").Press("Print");
  manager.Press("Column").Type("20").PressKey(key::kEnter);
  manager.Press("Size").Type("10").PressKey(key::kEnter).Choose("code");
  // The row now shows column 20 and size 10. Pressing Print on a field already marked takes the
  // mark off again, which leaves short_name as the field to print.
  manager.Choose("name\t20\t10\tN\t\t\tN\t0\tE\tN\t1.00\t0.00").Press("Print").Choose("code");
  manager.Choose("name");
  // The changes are not stored yet, so Cancel asks first. The second Cancel answers that question,
  // not the window, and so the editing continues with nothing lost.
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Shows("Changes were made. Are you sure you want to clear all changes?"));
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Report Configuration - gtrlmart");
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Report of gtrlmart");
  EXPECT_THAT(manager.Rows("Configurations"), ElementsAre("Prices"));
  // A column's key is made of the listing's code and the field's position, so both are needed to
  // find it.
  const std::optional<ListingColumnRow> stored =
      gtrllscp.FindByKey(listing, Field(gtrlmart, "short_name"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->lscp_tam, 13);
  EXPECT_TRUE(stored->lscp_ord);
  EXPECT_EQ(stored->lscp_facA, 1);

  manager.Choose("Office").Choose("Office").Press("Print");
  ASSERT_TRUE(manager.Finished());
  // The key ends in "gtrl", with which the names gtrlmart and gtrlmcli both begin. That is why the
  // clients' window further down starts with printer 2 already selected.
  EXPECT_EQ(GetSharedInt("LISTAGEMgtrl"), 2);
  ASSERT_THAT(SpooledJobs(site, 2), SizeIs(1));
  // Two lines and no rule or total below them, because no column of this listing is totalized.
  EXPECT_THAT(SpooledJobs(site, 2)[0], ElementsAre("Coffee", "Tea"));

  // The clients' listings remember the same printer; deleting takes the listing and its columns.
  Operator clients([] { ShowListingsDialog(gtrlmcli); });
  EXPECT_THAT(clients.Rows("Configurations"), IsEmpty());
  const auto* printers = dynamic_cast<const Lista*>(clients.Find("Printer"));
  // The pointer form of dynamic_cast gives null for a missing widget or one of another kind, so
  // this has to stop the test before the next line uses it.
  ASSERT_NE(printers, nullptr);
  EXPECT_EQ(printers->SelectedCode(), 2);
  clients.PressKey(key::kEscape);
  ASSERT_TRUE(clients.Finished());
  // Escape closes the dialog and must not be taken as a request to leave the program.
  EXPECT_FALSE(ExitRequested());

  // A new window is needed because the first one finished when it printed.
  Operator again([] { ShowListingsDialog(gtrlmart); });
  again.Press("Delete");
  EXPECT_TRUE(again.Shows("Are you sure you want to delete the configuration?"));
  again.Press("OK");
  EXPECT_THAT(again.Rows("Configurations"), IsEmpty());
  EXPECT_FALSE(gtrllsdc.ExistsByKey(listing));
  // The columns sit in a table of their own, so deleting the header alone would leave rows whose
  // code no longer has a listing.
  EXPECT_TRUE(gtrllscp.RowsWithKey(listing).empty());
  again.PressKey(key::kEscape);
}

}  // namespace
