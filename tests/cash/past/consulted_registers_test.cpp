#include "cash/consulted_registers.h"

#include "cash/registers_list_screen.h"
#include "past_documents_fixture.h"
#include "screen/widgets/lista.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;

class ConsultedRegisters : public PastDocuments {};

TEST_F(ConsultedRegisters, TheEveningComesBeforeTheSmallHoursAndKindsApartSortByProcess) {
  struct Case {
    DocumentHeaderRow a, b;
    bool a_first;
  };
  for (const Case& c : {
           Case{{.process = 2, .abs_number = 4, .closing_hour = "23:00"},
                {.process = 1, .abs_number = 4, .closing_hour = "01:30"},
                true},
           Case{{.process = 1, .abs_number = 5}, {.process = 2, .abs_number = 4}, false},
           Case{{.process = 1, .closing_hour = "12:00", .doc_type = 1, .doc_number = 9},
                {.process = 2, .closing_hour = "12:00", .doc_type = 2, .doc_number = 3},
                true},
           Case{{.process = 2, .closing_hour = "12:00", .doc_type = 1, .doc_number = 3},
                {.process = 1, .closing_hour = "12:00", .doc_type = 6, .doc_number = 9},
                true},
       }) {
    EXPECT_EQ(CompareRegisters(c.a, c.b), c.a_first);
    EXPECT_EQ(CompareRegisters(c.b, c.a), !c.a_first);
  }
}

TEST_F(ConsultedRegisters, TheListShowsTheHourTheTableAndTheCloser) {
  const DocumentHeaderRow closed = Closed(5, {{kCoffee, 1}}, {13, 5});
  ASSERT_TRUE(fdocheader.Insert({.process = 900,
                                 .closing_hour = "13:10",
                                 .table_id = 6,
                                 .closing_emp = 55,
                                 .doc_type = 1,
                                 .total = 2}));
  ASSERT_TRUE(fdocheader.Insert({.process = 901, .doc_type = 4}));  // Never listed.
  // A credit note is closed under no table.
  ASSERT_TRUE(fdocheader.Insert({.process = 902,
                                 .closing_hour = "13:20",
                                 .table_id = 0,
                                 .closing_emp = kWaiter,
                                 .doc_type = 17,
                                 .total = -1.50}));
  Lista list;
  FillRegistersList(*Today(), list, {}, true);
  std::vector<std::string> texts;
  for (const ListItem& item : list.items()) texts.push_back(item.text);
  EXPECT_THAT(texts, ElementsAre("13:05 M5 Ana", "13:10 M6 Emprg.55", "13:20 NC Ana"));
  EXPECT_EQ(list.ItemAt(0)->code, closed.process + kRegisterCodeBase);
  EXPECT_DOUBLE_EQ(list.ItemAt(0)->amount, 1.50);
  EXPECT_EQ(list.selected_index(), 2);

  FillRegistersList(*Today(), list, {.employee = kWaiter}, false);
  EXPECT_EQ(list.size(), 2);
}

// A bill made out at the payment to a buyer by tax number names that buyer, not the regular
// client; a client of the file is named by the file.
TEST_F(ConsultedRegisters, TheClientIsWhomTheBillWasMadeOutTo) {
  ASSERT_TRUE(fiscaldata.Insert({.number = "501234560", .name = "Rita Sousa"}));
  const DocumentHeaderRow named =
      Closed(5, {{kCoffee, 1}}, {13, 5}, 1, {{.amount = 1.50, .method = 1, .nif = "501234560"}});
  const DocumentHeaderRow anonymous = Closed(6, {{kCoffee, 1}}, {13, 10});
  EXPECT_EQ(RegisterClientText(named, *Today()), "Rita Sousa");
  EXPECT_EQ(RegisterClientText(anonymous, *Today()), "Regular Client");
  EXPECT_EQ(RegisterClientText({.client_code = kClient}, *Today()), "Rita");
  EXPECT_EQ(RegisterClientText({.client_code = 77}, *Today()), "Invalid");
}

}  // namespace
