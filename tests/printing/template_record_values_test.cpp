#include <gmock/gmock.h>

#include "core/format.h"
#include "core/money.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "shop/business_day.h"
#include "support/catalogue_fixture.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"

namespace {

// The job's text runs, with each Line Feed as "|".
std::string Printed(std::string_view line, const DocumentPrintRecord& record) {
  PrintJob job;
  PrintTemplateLine(job, line, record);
  std::string shown;
  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) shown += item->text;
    if (item->Is(PrintJobCode::kLineFeed)) shown += "|";
  }
  return shown;
}

class TemplateRecordValues : public CatalogueTest {
 protected:
  TemplateRecordValues() {
    Table(7).name = "Garden";
    Table(8);
    record.table_number = 7;
    record.other_table_number = 8;
    opening.atr1 = 3;
    opening.atr2 = 9;
    opening.total = 12.5;
    record.opening = &opening;
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "ATR1", .code = "3", .description = "Terrace"}));
  }

  TemporarySite site;
  DocumentPrintRecord record;
  DocumentHeaderRow opening;
};

TEST_F(TemplateRecordValues, TableCodesNameTheTablesWithoutTheirOwnNames) {
  EXPECT_EQ(Printed("\\rm>\\rd", record),
            FindMesa(7)->DisplayName(true) + ">" + FindMesa(8)->DisplayName(true) + "|");
  EXPECT_THAT(Printed("\\rm", record), testing::Not(testing::HasSubstr("Garden")));
  record.table_number = 99;  // No such table.
  EXPECT_EQ(Printed("[\\rm]", record), "[]|");
}

TEST_F(TemplateRecordValues, FieldTagsFollowForeignRowsOrPrintTheirDefault) {
  EXPECT_EQ(Printed("<!TYPE=\"FIELD\" ID=\"atr1.description\"!>", record), "Terrace|");
  EXPECT_EQ(Printed("<!TYPE=\"FIELD\" ID=\"atr2.description\" DEFAULT=\"none\"!>", record),
            "none|");
  EXPECT_EQ(Printed("<!TYPE=\"FIELD\" ID=\"total\" ALIGN=\"RIGHT\" MASK=\"########\"!>", record),
            Format("%8s", FormatMoney(12.5)) + "|");
  EXPECT_EQ(Printed("[<!TYPE=\"FIELD\" ID=\"nosuch\" MASK=\"###\"!>]", record), "[   ]|");
  record.opening = nullptr;
  EXPECT_EQ(Printed("<!TYPE=\"FIELD\" ID=\"total\" DEFAULT=\"-\"!>", record), "-|");
  // A value is printed as text: its backslashes are no codes.
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "ATR1", .code = "4", .description = "\\s8Bar"}));
  opening.atr1 = 4;
  record.opening = &opening;
  EXPECT_EQ(Printed("<!TYPE=\"FIELD\" ID=\"atr1.description\"!>", record), "\\s8Bar|");
}

TEST_F(TemplateRecordValues, TheDayOfTheFirstRequestComesFromTheSessions) {
  record.date_time = {.day = 14, .month = 2, .year = 126};
  EXPECT_EQ(Printed("[\\da]", record), "[          ]|");
  ASSERT_TRUE(session.Open());
  EXPECT_TRUE(session.Insert({.abs_number = 40, .session_date = 1}));
  record.first_request_session = 41;
  const PackedDate today = DayNumberToDate(GetLogicDate());
  EXPECT_EQ(Printed("\\da", record), FormatTemplateDate(today.day, today.month, today.year) + "|");
  // An older session whose day no archive tells: 90 days back.
  record.first_request_session = 12;
  EXPECT_EQ(Printed("\\da", record), "14/12/25|");
}

TEST_F(TemplateRecordValues, SubDocumentNumbersListTheWorkingDocumentsOfTheProcess) {
  record.process_number = 500;
  EXPECT_EQ(Printed("A\\ORB", record), "AB|");  // No business day: nothing.
  record.business_day = GetLogicDate();
  EXPECT_TRUE(subdocdetail.Insert({.process = 500, .line = 1, .subnumber = 12}));
  EXPECT_TRUE(subdocdetail.Insert({.process = 500, .line = 2, .subnumber = 15}));
  EXPECT_TRUE(subdocdetail.Insert({.process = 500, .line = 3, .subnumber = 12}));
  EXPECT_TRUE(subdocdetail.Insert({.process = 501, .line = 1, .subnumber = 16}));
  for (const int number : {12, 15, 16}) {
    EXPECT_TRUE(fdochash.Insert({.doc_type = FiscalDocKind::kWorkingDocument,
                                 .number = number,
                                 .invoice_type = "CM",
                                 .invoice_series = "A",
                                 .invoice_number = std::to_string(number)}));
  }
  EXPECT_EQ(Printed("Ref. \\OR", record), "Ref. CM A/12, CM A/15|");
}

TEST_F(TemplateRecordValues, AUniqueCodeNeedsABusinessDay) {
  EXPECT_EQ(Printed("<!TYPE=\"UID\" ID=\"5\" DEFAULT=\"no code\"!>", record), "no code|");
}

}  // namespace
