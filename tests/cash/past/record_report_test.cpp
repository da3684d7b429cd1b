/*
 * Tests the printed report of a day's documents, from the filter to the text on paper. Documents
 * are closed through the fixture, Listed turns a filter into process numbers, and
 * PrintRecordReport prints those rows to a printer whose spooled jobs are then compared line by
 * line. The filter is passed to the report as well, because a narrowed one is printed above the
 * rows. Country rules and the program dictionary are global and change the texts, so tests that
 * set them also put them back.
 */
#include "cash/record_report.h"

#include <filesystem>

#include "cash/consulted_registers.h"
#include "core/country.h"
#include "core/settings.h"
#include "core/translation.h"
#include "past_documents_fixture.h"
#include "support/paths.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

class RecordReport : public PastDocuments {
 protected:
  static constexpr int kFive = 106;
  static constexpr int kThree = 107;

  RecordReport() {
    Product(kFive, 5.00);
    Product(kThree, 3.00);
  }
  // KindTexts changes this global mask, and a mask left over would alter the kind texts of later
  // tests.
  ~RecordReport() override { CountryMask = {}; }

  // Gives the process numbers to print, in the order FilterRegisters returns them. The default
  // filter keeps cancelled documents too.
  std::vector<int> Listed(const RegistersFilter& filter = {}) const {
    std::vector<int> processes;
    for (const DocumentHeaderRow& row : FilterRegisters(*Today(), filter)) {
      processes.push_back(row.process);
    }
    return processes;
  }
};

TEST_F(RecordReport, OneRowADocumentAndTheCancelledOnesApart) {
  Closed(5, {{kWine, 1}}, {12, 0});
  Closed(6, {{kFive, 1}}, {12, 10});
  DocumentHeaderRow cancelled = Closed(7, {{kThree, 1}}, {12, 20});
  // Only the header is flagged, with no cancellation run; that is enough for the report to set the
  // row apart.
  cancelled.canceled = true;
  ASSERT_TRUE(fdocheader.Update(cancelled));

  PrintRecordReport(kPrinter, *Today(), {}, Listed(), RecordDetail::kNone);

  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  const std::vector<std::string>& job = jobs[0];
  EXPECT_THAT(job, Contains(HasSubstr("R E C O R D   R E P O R T")));
  EXPECT_THAT(job, Contains("002"));
  // The columns are kind, document, table, employee, time and value.
  EXPECT_THAT(job, Contains(" Rec.       1    5   7 12:00       10.00"));
  EXPECT_THAT(job, Contains(" Rec.       2    6   7 12:10        5.00"));
  EXPECT_THAT(job, Contains("DBT *       3    7   7 12:20     [3.00*]"));
  // The cancelled document counts as a record but not as money: three rows, yet 10.00 + 5.00 =
  // 15.00 without the 3.00 in brackets.
  EXPECT_THAT(job, Contains("    3 Records                      15.00"));
  EXPECT_THAT(job, Contains("* Canceled documents"));
  EXPECT_THAT(job, testing::Not(Contains(HasSubstr("Tables:")))) << "no filter line";
}

TEST_F(RecordReport, KindTexts) {
  struct Case {
    DocumentHeaderRow header;
    bool portuguese;
    std::string text;
  };
  for (const Case& c : {
           // A cancelled document gets a star after its kind. Under Portuguese rules the same type
           // reads differently: type 2 is "Inv." here and "FTC " there, and type 1 has no text at
           // all.
           Case{{.doc_type = 1}, false, "Rec."},
           Case{{.doc_type = 2}, false, "Inv."},
           Case{{.doc_type = 9}, false, "TD "},
           Case{{.doc_type = 17, .canceled = true}, false, "NC *"},
           Case{{.doc_type = 2}, true, "FTC "},
           Case{{.doc_type = 12, .canceled = true}, true, "FSC *"},
           Case{{.doc_type = 1}, true, ""},
       }) {
    SCOPED_TRACE(c.text);
    CountryMask = c.portuguese ? Flags<CountryFeature>(CountryFeature::kPortugueseRules)
                               : Flags<CountryFeature>{};
    EXPECT_EQ(RecordKindText(c.header), c.text);
  }
}

TEST_F(RecordReport, ANarrowedFilterIsPrintedAboveTheRows) {
  Closed(5, {{kWine, 1}}, {12, 0});
  Closed(9, {{kFive, 1}}, {12, 10});
  // Tables 1 to 6 keep the document of table 5 and drop that of table 9, so the total is 10.00
  // instead of 15.00.
  const RegistersFilter filter{.first_table = 1, .last_table = 6};
  ASSERT_EQ(Listed(filter).size(), 1u);
  PrintRecordReport(kPrinter, *Today(), filter, Listed(filter), RecordDetail::kPayments);
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains("Tables: 1 a 6"));
  EXPECT_THAT(jobs[0], Contains(HasSubstr(" 1 Cash")));
  EXPECT_THAT(jobs[0], Contains("    1 Records                      10.00"));
}

// A Portuguese site prints the report in Portuguese, as it prints the documents it lists.
TEST_F(RecordReport, APortugueseSitePrintsItInTheLanguageOfTheDocumentsItLists) {
  const std::string country = ProgramSettings.GetString("Country");
  ProgramSettings.SetString("Country", "PT");
  // The dictionary file has to be in place before LoadProgramDictionary reads it, and the report
  // is printed only after that.
  std::filesystem::copy_file(SourceFolder() + "/assets/starter/config/gtrlsc00.dic",
                             "config/gtrlsc00.dic",
                             std::filesystem::copy_options::overwrite_existing);
  LoadProgramDictionary();
  Closed(5, {{kWine, 1}}, {12, 0});
  PrintRecordReport(kPrinter, *Today(), {}, Listed(), RecordDetail::kNone);
  // Country and dictionary are put back before the first ASSERT, which would otherwise skip this
  // on failure and leave later tests in Portuguese.
  ProgramSettings.SetString("Country", country);
  SetProgramDictionary({});

  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(HasSubstr("R E G I S T O S")));
  EXPECT_THAT(jobs[0], Contains(HasSubstr("Tipo      Doc Mesa Emp  Hora       Valor")));
  EXPECT_THAT(jobs[0], Contains("    1 Registos                     10.00"));
  EXPECT_THAT(jobs[0], testing::Not(Contains(HasSubstr("Record"))));
}

}  // namespace
