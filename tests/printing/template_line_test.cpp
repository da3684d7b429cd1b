#include "printing/template_line.h"

#include <gmock/gmock.h>

#include "core/company.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The job's items, a text run as it stands and a code as "{n}".
std::string Rendered(const PrintJob& job) {
  std::string shown;
  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    shown += item->is_text() ? std::string(item->text)
                             : "{" + std::to_string(static_cast<int>(*item->code)) + "}";
  }
  return shown;
}

class TemplateLine : public testing::Test {
 protected:
  TemplateLine() { record.table_number = 7; }
  ~TemplateLine() override {
    Company = {};
    CountryMask = {};
    PrintTemplates.clear();
  }

  std::string Printed(std::string_view line) {
    PrintJob job;
    PrintTemplateLine(job, line, record);
    return Rendered(job);
  }

  TemporarySite site;
  DocumentPrintRecord record;
};

TEST_F(TemplateLine, PrintCodesAndUnknownCodes) {
  EXPECT_EQ(Printed("\\s2Total\\s3"), "{2}Total{3}{7}");
  EXPECT_EQ(Printed("\\b1Logo"), "{21}Logo{7}");
  EXPECT_EQ(Printed("a \\XYZ b\\"), "a \\XYZ b\\{7}");
  EXPECT_EQ(Printed(""), "{7}");
}

TEST_F(TemplateLine, AFlagTagIsAlignedAndMasked) {
  EXPECT_EQ(Printed("\\s2Mesa <!TYPE=\"FLAG\" ID=\"nm\" ALIGN=\"RIGHT\" MASK=\"@@@@\"!>\\s3"),
            "{2}Mesa 0007{3}{7}");
  struct Case {
    const char* attributes;
    const char* printed;
  };
  for (const Case& c : {Case{"ALIGN=\"RIGHT\" MASK=\"####\"", "   7"},
                        Case{"MASK=\"####\"", "7   "}, Case{"MASK=\"@@@@\"", "7000"}, Case{"", "7"},
                        Case{"ALIGN=\"center\" MASK=\"(###)\"", "( 7 )"}}) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(Printed(std::string("<!TYPE=\"FLAG\" ID=\"nm\" ") + c.attributes + "!>"),
              std::string(c.printed) + "{7}");
  }
  EXPECT_EQ(AlignAndMask("  abcdef ", "CENTER", "###"), "bcd");
  EXPECT_EQ(AlignAndMask("abcdef", "RIGHT", "##"), "ef");
}

TEST_F(TemplateLine, TagValuesArePrintedAsPlainText) {
  record.client_name = "Bob\\s8";
  EXPECT_EQ(Printed("<!TYPE=\"FLAG\" ID=\"ol\"!> \\ol"), "Bob\\s8 Bob\\s8{7}");
}

TEST_F(TemplateLine, TagsThatDoNotReadLeaveTheLineAsItStands) {
  for (const char* line : {"A <!ID=\"nm\"!> \\nm", "A <!TYPE=\"SOME\" ID=\"nm\"!> \\nm"}) {
    EXPECT_EQ(Printed(line), std::string(line).substr(0, std::string(line).size() - 3) + "7{7}");
  }
  EXPECT_EQ(Printed("open <! and \\nm"), "open <! and 7{7}");
  EXPECT_EQ(Printed("<!TYPE=\"FLAG\" ID=\"zz\" DEFAULT=\"none\"!>"), "none{7}");
  EXPECT_EQ(GetTagAttribute("<!NAME=\"ID=x\" ID = \"nm\"!>", "ID"), "nm");
  EXPECT_EQ(GetTagAttribute("<!TYPE=\"FLAG\"!> ID=\"nm\"", "ID"), std::nullopt);
}

TEST_F(TemplateLine, FieldCodes) {
  Company.legal_name = "Casa Lda";
  record.date_time = {.second = 5, .minute = 4, .hour = 13, .day = 9, .month = 2, .year = 113};
  record.number = "FS 1/12";
  record.time_of_day = 86400 + 3600 * 2 + 61;
  record.document_kind = 14;
  struct Case {
    const char* code;
    const char* value;
  };
  for (const Case& c : {Case{"ds", "Casa Lda"}, Case{"dt", "09/03/13"}, Case{"ho", "13:04:05"},
                        Case{"hc", "13:04"}, Case{"ND", "FS 1/12"}, Case{"et", "02:01"},
                        Case{"dc", "Invoice-Receipt"}, Case{"nl", "0"}, Case{"fx", ""}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ExpandTemplateCode(c.code, record), c.value);
  }
  for (const char* none : {"fp", "ti", "FM", "qq"}) {
    EXPECT_EQ(ExpandTemplateCode(none, record), std::nullopt) << none;
  }
  ASSERT_TRUE(SetConfigInt("YEAR20", 1));
  EXPECT_EQ(ExpandTemplateCode("dt", record), "09/03/2013");
}

TEST_F(TemplateLine, CopyNames) {
  for (const auto& [copy, name] : std::vector<std::pair<int, std::string>>{{0, "Original"},
                                                                           {1, "Original"},
                                                                           {2, "Duplicate"},
                                                                           {3, "Triplicate"},
                                                                           {4, "Copy nr. 4"}}) {
    record.copy_number = copy;
    EXPECT_EQ(ExpandTemplateCode("dn", record), name);
  }
}

TEST_F(TemplateLine, PrintedFieldsAreMarked) {
  PrintedFieldsMask = 0;
  Printed("\\nc \\ds \\nd \\dh \\sc \\nm");
  EXPECT_EQ(PrintedFieldsMask, (1u << 11) | (1u << 1) | (1u << 27) | (1u << 29) | (1u << 30));
}

// After midnight the business day is still yesterday's, but "today" is the calendar's; the
// certificate number is the site's setting, beside the audit file's.
TEST_F(TemplateLine, TodayAndTheCertificateNumberComeFromTheSite) {
  TestClock clock;
  clock.SetNow({.year = 2026, .month = 3, .day = 15}, {.hour = 0, .minute = 30});
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = DateToDayNumber({.year = 2026, .month = 3, .day = 14})}));
  EXPECT_EQ(ExpandTemplateCode("sd", record), "15/03/26");

  ProgramSettings.SetString("SAFTCertificateNumber", "2468");
  ASSERT_TRUE(SetConfigText("SAFTCertificateNumber", "9999"));
  EXPECT_EQ(Printed("certificado n. \\sc"), "certificado n. 2468{7}");
}

TEST_F(TemplateLine, ASectionFallsBackToItsTypesIndexZero) {
  PrintTemplates = {
      {.key = TemplateKey(kInvoiceTemplate, 0), .header = {"\\nm", "B"}, .footer = {"F"}}};
  PrintJob job;
  PrintTemplateSection(job, TemplateKey(kInvoiceTemplate, 3), TemplateSection::kHeader, record);
  EXPECT_EQ(Rendered(job), "7{7}B{7}");

  PrintJob none;
  PrintTemplateSection(none, TemplateKey(kCheckTemplate, 3), TemplateSection::kFooter, record);
  EXPECT_EQ(Rendered(none), "");
}

TEST_F(TemplateLine, PaymentLinesComeBeforeTheRestOfTheLine) {
  record.payments = {{.amount = 10, .description = "~Visa"}, {.amount = -2}};
  const std::string first = Format("%-24s%16s", " Visa", FormatMoney(10));
  const std::string second = Format("%-24s%16s", "", FormatMoney(-2));

  EXPECT_EQ(Printed("\\FP"), first + "{7}" + second + "{7}{7}");
  EXPECT_EQ(Printed("Paid \\fm"), first + "{7}Paid {7}");
}

TEST_F(TemplateLine, TheTaxTableTotalsOnlySeveralRates) {
  record.tax_lines = {{.rate = 23, .amount_with_tax = 12.3, .tax_amount = 2.3}};
  const std::string one = Printed("\\TI");
  EXPECT_THAT(one, HasSubstr("{4}Tax          Base        VAT       Total{5}{7}{18}"));
  EXPECT_THAT(one, HasSubstr(Format("%4.1f %12s %10s%12s", 23.0, FormatMoney(10), FormatMoney(2.3),
                                    FormatMoney(12.3))));
  EXPECT_THAT(one, Not(HasSubstr("Total ")));

  record.tax_lines.push_back({.rate = 6, .amount_with_tax = 10.6, .tax_amount = 0.6});
  EXPECT_THAT(Printed("\\TI"), HasSubstr(Format("Total%12s %10s%12s", FormatMoney(20),
                                                FormatMoney(2.9), FormatMoney(22.9))));
}

TEST_F(TemplateLine, ABarcodeTakesTheRestOfTheLine) {
  EXPECT_EQ(Printed("Code \\bc123"), "Code {30}123{7}");
}

TEST_F(TemplateLine, ABlankClientTaxNumber) {
  EXPECT_EQ(ExpandTemplateCode("cl", record), "____________        ");
  CountryMask = CountryFeaturesOf("PT");
  EXPECT_EQ(ExpandTemplateCode("cl", record), "----------------    ");
  record.client_tax_number = "123";
  EXPECT_EQ(ExpandTemplateCode("cl", record), Format("%-20s", "123"));
}

}  // namespace
