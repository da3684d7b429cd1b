/*
 * Checks the table of texts that hand-helds keep and how it is sent to them.
 * BuildHandheldTextTable composes the entries from settings, products, payment methods and
 * employees; UploadHandheldTexts compares them with the record stored for that hand-held, sends
 * what differs and returns how many entries went. The stored record therefore decides the result
 * of each later call, and the order of the uploads in a test matters.
 */
#include "cash/handhelds/handheld_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "cash/handhelds/employee_command.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"
#include "support/handheld_employees.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

class HandheldTexts : public HandheldEmployees {
 protected:
  // The radio terminals and their queued messages are global, so without this they would reach the
  // next test's counts.
  ~HandheldTexts() override { ClearRadioTerminals(); }

  std::uintmax_t StoredSize() const {
    return std::filesystem::file_size(site.path() / "files/data/gtrltcom.000");
  }
  static void Initialise(std::vector<RadioPair> pairs) {
    const RadioRequest request{.letter = 'O',
                               .handheld = kHandheld,
                               .pair_count = static_cast<int>(pairs.size()),
                               .aux = static_cast<int>(EmployeeSubCommand::kInitialise)};
    // Has to be a named object: it lives to the end of the function and so spans the command,
    // where a temporary would be gone before it.
    const ServedRadioRequest served(kHandheld, request, pairs);
    EmployeeCommand(request, pairs);
  }
};

TEST_F(HandheldTexts, InitialisingWith897UploadsEveryEntryAndAgainWithoutItNothing) {
  Initialise({{897, 0}});
  // The upload, its announcement and the answer "Remote inicialized.".
  EXPECT_EQ(QueuedRadioMessages(), 3U);
  EXPECT_EQ(StoredSize(), 16388U);
  EXPECT_EQ(HandheldText(BuildHandheldTextTable(), 10), "1Request 2Cancel");
  // With true the whole table goes out, although the record already matches it.
  EXPECT_EQ(UploadHandheldTexts(kHandheld, true), 1014);

  Initialise({{0, 0}});
  // Nothing empties the queue in between, so the count goes from 3 to 4.
  EXPECT_EQ(QueuedRadioMessages(), 4U);  // Only the answer.
  EXPECT_EQ(UploadHandheldTexts(kHandheld, false), 0);

  // What changes is sent alone, and a second hand-held gets a record of its own.
  ASSERT_TRUE(SetConfigInt("CMCRMS", 1));
  EXPECT_EQ(UploadHandheldTexts(kHandheld, false), 1);
  EXPECT_EQ(UploadHandheldTexts(8, false), 1014);
  EXPECT_EQ(StoredSize(), 2 * 16388U);
  // The upload of the changed entry also updated the record, and the one to hand-held 8 left it
  // alone.
  EXPECT_EQ(UploadHandheldTexts(kHandheld, false), 0);
}

TEST_F(HandheldTexts, TheTableHoldsTheMenusProductsPaymentMethodsAndEmployees) {
  // Clears codes 1 and 2 so that the rows inserted next are the ones in the table.
  paymentmethod.Erase({.code = 1});
  paymentmethod.Erase({.code = 2});
  ASSERT_TRUE(paymentmethod.Insert({.code = 1, .sigla = "NU", .forpay = true}));
  ASSERT_TRUE(paymentmethod.Insert({.code = 2, .sigla = "MB", .forpay = true}));
  ASSERT_TRUE(paymentmethod.Insert({.code = 3, .sigla = "CH", .forpay = true}));
  ASSERT_TRUE(paymentmethod.Insert({.code = 4, .sigla = "XX", .forpay = false}));
  ProductRow coffee;
  coffee.code = 30;
  coffee.order_code = 11;
  coffee.short_name = "Coffee";
  // A copy that differs in its codes, name and deleted mark. Its order code 12 keeps the
  // placeholder at index 44, right after Coffee, order code 11, at 43.
  ProductRow gone = coffee;
  gone.code = 31;
  gone.order_code = 12;
  gone.short_name = "Gone";
  gone.deleted = true;
  ASSERT_TRUE(gtrlmart.Insert(coffee));
  ASSERT_TRUE(gtrlmart.Insert(gone));
  ASSERT_TRUE(comempcode.Insert({.slot = 1, .employee = kEva}));
  ASSERT_TRUE(comempcode.Insert({.slot = 2, .employee = 0}));
  ASSERT_TRUE(SetConfigInt("PEDEMP", 1));

  const HandheldTextTable table = BuildHandheldTextTable();
  // Every text is filled up to 16 characters. Index 30 joins code and sigla of the methods with
  // forpay, so XX is absent. Index 934 shows Rui, employee 2, although slot 2 holds employee 0.
  const struct {
    int index;
    const char* text;
  } cases[] = {
      {0, "------------    "},   {14, "Table           "},  {19, "Empl.           "},
      {30, "1NU 2MB 3CH     "},  {43, "Coffee          "},  {44, "------------    "},
      {933, "Eva             "}, {934, "Rui             "}, {935, "------------    "},
      {931, "Clock           "},
  };
  for (const auto& c : cases) EXPECT_EQ(HandheldText(table, c.index), c.text) << c.index;
}

}  // namespace
