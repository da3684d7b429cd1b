#include "cash/daily_records.h"
#include "cash/cashier_movements.h"

#include <gmock/gmock.h>

#include "cash/business_day.h"
#include "screen/widgets/lista.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

TEST(DailyRecords, ConsultableDaysAreListedOnceInDateOrder) {
  Lista list;
  AddRecordDaysToList({"files\\export\\x1312190.002", "files\\export\\x1312180.002",
                       "files\\export\\x1312180.002", "files\\export\\x7001010.002"},
                      list);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.ItemAt(0)->text, "1970/01/01  THU");
  EXPECT_EQ(list.ItemAt(1)->text, "2013/12/18  WED");
  EXPECT_EQ(list.ItemAt(1)->code, DateToDayNumber({2013, 12, 18}));
  EXPECT_EQ(list.ItemAt(2)->text, "2013/12/19  THU");
}

TEST(DailyRecords, TheBusinessDateIsLiveAndADayWithoutArchivesIsEmpty) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2024, 3, 15})}));
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1}));
  {
    DailyRecords today;
    today.Open(DateToDayNumber({2024, 3, 15}));
    EXPECT_TRUE(today.is_live());
    EXPECT_EQ(today.fdocheader(), &fdocheader);
  }
  EXPECT_EQ(fdocheader.size(), 1);  // Left intact.
  DailyRecords earlier;
  earlier.Open(DateToDayNumber({2024, 3, 14}));
  ASSERT_NE(earlier.fdocheader(), nullptr);
  EXPECT_TRUE(earlier.fdocheader()->empty());
  EXPECT_EQ(OpenArchivedRecords(DateToDayNumber({2024, 3, 14})), nullptr);
}

TEST(DailyRecords, ADocumentsMovementsAreFoundByProcessFirst) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  const DocumentHeaderRow invoice{.process = 40, .doc_type = 2, .doc_number = 7};
  ASSERT_TRUE(cashier.Insert({.doc_type = 18, .doc_number = 7, .pay_method = 3, .nif = "111"}));
  ASSERT_TRUE(cashier.Insert({.doc_type = 18, .doc_number = 7, .pay_method = 2, .nif = "111"}));
  DailyRecords records;
  records.Open(GetLogicDate());
  EXPECT_EQ(GetDocumentTaxNumber(invoice, records), "111");
  EXPECT_EQ(FindFirstMovementByPayMethod(18, invoice, records)->pay_method, 2);
  // Movements booked under the process take the place of those under the number.
  ASSERT_TRUE(cashier.Insert({.doc_type = 118, .doc_number = 40, .pay_method = 1, .nif = "222"}));
  EXPECT_EQ(GetDocumentTaxNumber(invoice, records), "222");
  SetDocumentTaxNumber(invoice, records, "333");
  EXPECT_EQ(cashier.FindByKey(118, 40, 1)->nif, "333");
  EXPECT_EQ(cashier.FindByKey(18, 7, 3)->nif, "111");
  EXPECT_EQ(DocTypeToCashierOperation(16), 25);
  EXPECT_EQ(DocTypeLetters(17), "NC");
  EXPECT_EQ(DocTypeLetters(19), "?");
}

}  // namespace
