/*
 * Checks how a number or a card read leads to an employee, and what follows when that employee
 * becomes the current one. Each test starts from four employees whose codes and card numbers
 * overlap on purpose. `SetSessionEmployee` then drives the rest: it changes the language that
 * `TranslateText` uses and runs the registered reactions, which write what they saw to a list
 * shared by the whole process.
 */
#include "shop/employee_identification.h"

#include <gtest/gtest.h>

#include "core/translation.h"
#include "screen/card_read.h"
#include "shop/startup_defaults.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

// What the reactions of the test saw: their name, the employee given and the current one.
std::vector<std::string> reactions_seen;

// Asks for the current employee from inside the reaction, so the entry "first 7 7" proves that the
// switch was made before the reaction ran.
void Record(std::string_view name, int employee) {
  reactions_seen.push_back(std::string(name) + " " + std::to_string(employee) + " " +
                           std::to_string(CurrentEmployee()));
}

// Registered in the reverse order of their names, which is the order they run in.
const EmployeeChangeReaction kSecond{"Test reaction 2", [](int e) { Record("second", e); }};
const EmployeeChangeReaction kFirst{"Test reaction 1", [](int e) { Record("first", e); }};

class EmployeeIdentification : public testing::Test {
 protected:
  EmployeeIdentification() {
    // Card number 12 is also Duarte's code, so a lookup that mixed up codes and cards would return
    // the wrong person.
    gtrlmemp.Insert({.code = 7, .name = "Carla", .card_number = 12});
    gtrlmemp.Insert({.code = 12, .name = "Duarte", .card_number = 4400});
    // Deleted, yet with the same card number as Fausto: the lookup must pass over this row and go
    // on to 21.
    gtrlmemp.Insert({.code = 20, .name = "Eva", .card_number = 555, .deleted = true});
    gtrlmemp.Insert({.code = 21, .name = "Fausto", .card_number = 555});
  }

  TemporarySite site;
};

TEST_F(EmployeeIdentification, ATypedCodeNamesTheCodeAndACardTheCardNumber) {
  DeliverCardRead("-12", CardKind::kGeneric);
  EmployeeRow found;
  EXPECT_EQ(IdentifyEmployee(&found), 12);
  EXPECT_EQ(found.name, "Duarte");
  DeliverCardRead(";12?", CardKind::kMagnetic);
  EXPECT_EQ(IdentifyEmployee(&found), 7);
  EXPECT_EQ(found.name, "Carla");
  // A negative number means a code and a positive one a card number. Code 20 exists but is
  // deleted, so the answer is 0.
  EXPECT_EQ(IdentifyEmployeeByNumber(-20), 0);
  EXPECT_EQ(IdentifyEmployeeByNumber(555), 21);
  // Zero finds nobody, and the row left over from the earlier lookup is reset rather than kept.
  EXPECT_EQ(IdentifyEmployeeByNumber(0, &found), 0);
  EXPECT_EQ(found.code, 0);
  EXPECT_EQ(IdentifyEmployeeByNumber(999), 0);
}

TEST_F(EmployeeIdentification, TheCurrentEmployeeSpeaksHisLanguage) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Table", "Mesa");
  dictionary.Add("es-ES", "Table", "Mesa ES");
  SetProgramDictionary(dictionary);
  gtrlmemp.Update({.code = 7, .name = "Carla", .dictionary = "es-ES", .card_number = 12});
  ASSERT_TRUE(SetConfigText("MAINLG", "pt-PT"));
  LoadStartupDefaults();
  SetSessionEmployee(7, false);
  EXPECT_EQ(CurrentEmployee(), 7);
  EXPECT_EQ(TranslateText("Table"), "Mesa ES");
  // Duarte's row names no dictionary, so the main language applies again.
  SetSessionEmployee(12, false);
  EXPECT_EQ(TranslateText("Table"), "Mesa");
  SetSessionEmployee(-1, false);
  EXPECT_EQ(CurrentEmployee(), -1);
  EXPECT_EQ(TranslateText("Table"), "Mesa");
}

TEST_F(EmployeeIdentification, TheReactionsRunInTheOrderOfTheirNamesOnceTheEmployeeIsCurrent) {
  // The list outlives a test, and other tests of this process also switch employees.
  reactions_seen.clear();
  SetSessionEmployee(7, false);
  SetSessionEmployee(kNoEmployee, false);
  SetSessionEmployee(-1, false);
  EXPECT_EQ(reactions_seen, (std::vector<std::string>{"first 7 7", "second 7 7"}));
}

}  // namespace
