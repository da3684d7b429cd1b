/*
 * Checks the exported audit file by filling the database tables directly instead of selling
 * through the program. A fixture sets up the company, two products and one business day; helpers
 * add documents and their signature records, then export that day and hand the file back as text.
 * The tests search that text for elements, and one also runs xmllint over it with two schema
 * versions. Rows have to be inserted before the export, since the text is a snapshot of that
 * moment. The tests at the end need no fixture: they check number and postal code rules, the
 * spreading of tax rates and the starter plugin's configuration.
 */
#include "interfaces/saft.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/code_page.h"
#include "core/company.h"
#include "core/country.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/sml.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Documents and signature records are added separately and meet only through the process number,
// so a test can leave the record out and see how an unsigned document is exported.
class AuditFile : public testing::Test {
 protected:
  AuditFile() {
    CountryMask = CountryFeaturesOf("PT");
    Company.taxpayer_number = "123456789";
    Company.legal_name = "Restaurante Exemplo, Lda";
    Company.town = "Lisboa";
    Company.address = "Rua Augusta 1";
    Company.postal_code = "1000-001";
    gtrlmart.InsertOrUpdate(
        {.code = 1, .name = "Bife à Café"_own, .short_name = "Bife", .unit = "Un"});
    gtrlmart.InsertOrUpdate({.code = 2, .name = "Água"_own, .short_name = "Agua"});
    gtrltprm.InsertOrUpdate({.param_type = "TIVA", .code = "4", .param_value = 0});
    // Shares code 4 with the zero rate above. A product whose table_tax is 4 is exported with this
    // text, while a zero-rated line of a product without that code gets "Desconhecido".
    gtrltprm.InsertOrUpdate(
        {.param_type = "MIVA", .code = "4", .description = "Isento artigo 9.º"_own});
    // The date is fixed so that the rows, the records and the exported period all agree; the
    // helpers take it from day, which is read back here.
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2024, 1, 15})), SetLogicDateResult::kSet);
    day = GetLogicDate();
  }

  // The lines are taken by value because they are completed here: each gets the process of its
  // header and a sequence number counted from 1. The header and its lines must carry the same
  // process, so a test has to use a new one for each document.
  void AddDocument(int process, int doc_type, int doc_number, std::vector<DetailRow> lines,
                   bool canceled = false) {
    ASSERT_TRUE(fdocheader.Insert({.process = process,
                                   .doc_date = day,
                                   .closing_hour = "13:05",
                                   .closing_emp = 7,
                                   .doc_type = doc_type,
                                   .doc_number = doc_number,
                                   .canceled = canceled}));
    int seq = 0;
    for (DetailRow& line : lines) {
      line.process = process;
      line.seq_number = ++seq;
      // A line that names no operation becomes operation 1; a test that needs another sets it
      // beforehand and it is kept.
      if (line.operation_type == 0) line.operation_type = 1;
      ASSERT_TRUE(fdocdetail.Insert(line));
    }
  }

  // The record's key is the process, not the printed number, which goes into invoice_number:
  // AddRecord(40, "FT", 5) belongs to process 40 and is exported as FT 002/5. The gross total is
  // 12.30 whatever the lines say, and the hash is a fixed text that the export is expected to
  // copy, not a real signature.
  void AddRecord(int process, std::string_view type, int number) {
    ASSERT_TRUE(fdochash.Insert({.doc_type = FiscalDocKind::kInvoice,
                                 .number = process,
                                 .invoice_date = DateToIsoText(day),
                                 .system_entry_date = DateToIsoText(day) + "T13:05:00",
                                 .invoice_type = std::string(type),
                                 .invoice_series = "002",
                                 .invoice_number = std::to_string(number),
                                 .gross_total = "12.30",
                                 .hash = "c2lnbmVk",
                                 .key_version = 1}));
  }

  // The marked rates have to be in place before SpreadTaxMap fills in the rates between them. Each
  // call writes the same saft.xml, so a second export in one test replaces the first.
  std::string Export(int version = 2) {
    TSaft saft;
    saft.SetSchemaVersion(version);
    for (int index = 0; index < kSaftTaxClasses; ++index) {
      saft.MapTaxRate(index, SaftTaxClassOf(index).default_rate);
    }
    saft.SpreadTaxMap();
    saft.SetPeriod(day, day);
    EXPECT_EQ(saft.WriteToFile("saft.xml", false), 0);
    return site.Read("saft.xml");
  }

  // As a member it is built before the constructor's body runs, so the rows inserted there already
  // find the site in place.
  TemporarySite site;
  DayNumber day = 0;
};

// Prices are stored with tax and exported without it: 6.15 / 1.23 = 5.00 a unit, two units make
// 10.00, the tax is 2.30 and the gross total 12.30.
TEST_F(AuditFile, AnInvoiceIsWrittenWithItsNetPriceTaxAndTotals) {
  AddDocument(40, 2, 5, {{.product_code = 1, .qnt = 2, .base_price = 6.15, .tax = 23}});
  AddRecord(40, "FT", 5);
  const std::string file = Export();
  EXPECT_TRUE(file.starts_with("<?xml version=\"1.0\" encoding=\"windows-1252\"?><AuditFile"));
  EXPECT_THAT(file, HasSubstr("<AuditFileVersion>1.03_01</AuditFileVersion>"));
  EXPECT_THAT(file, HasSubstr("<TaxEntity>Loja"));
  EXPECT_THAT(file, HasSubstr("<CustomerID>999999</CustomerID>"));
  EXPECT_THAT(file, HasSubstr("<CompanyName>Consumidor final</CompanyName>"));
  EXPECT_THAT(file, HasSubstr("<NumberOfEntries>1</NumberOfEntries>"));
  EXPECT_THAT(file, HasSubstr("<TotalCredit>10.00</TotalCredit>"));
  EXPECT_THAT(file, HasSubstr("<InvoiceNo>FT 002/5</InvoiceNo>"));
  EXPECT_THAT(file, HasSubstr("<UnitPrice>5</UnitPrice>"));
  EXPECT_THAT(file, HasSubstr("<CreditAmount>10</CreditAmount>"));
  EXPECT_THAT(file, HasSubstr("<TaxPayable>2.3</TaxPayable>"));
  EXPECT_THAT(file, HasSubstr("<GrossTotal>12.30</GrossTotal>"));
  EXPECT_THAT(file, HasSubstr("<TaxCode>NOR</TaxCode>"));
  EXPECT_THAT(file, HasSubstr("<Hash>c2lnbmVk</Hash>"));
  EXPECT_THAT(file, HasSubstr("Bife \xE0 Caf\xE9")) << "names are written in windows-1252";
  EXPECT_TRUE(file.ends_with("</SourceDocuments>\n</AuditFile>\n"));
}

// The refunded line has quantity -1, so 12.30 / 1.23 = 10.00 appears as a debit and not as a
// negative credit. The cancelled document still counts among the two entries. Neither has a
// signature record, hence the hash of 0.
TEST_F(AuditFile, CreditNotesDebitAndCancelledDocumentsCountWithoutTotals) {
  AddDocument(41, 17, 1, {{.product_code = 1, .qnt = -1, .base_price = 12.30, .tax = 23}});
  AddDocument(42, 1, 8, {{.product_code = 2, .qnt = 1, .base_price = 1.0, .tax = 0}}, true);
  const std::string file = Export();
  EXPECT_THAT(file, HasSubstr("<NumberOfEntries>2</NumberOfEntries>"));
  EXPECT_THAT(file, HasSubstr("<TotalDebit>10.00</TotalDebit>"));
  EXPECT_THAT(file, HasSubstr("<DebitAmount>10</DebitAmount>"));
  EXPECT_THAT(file, HasSubstr("<InvoiceStatus>A</InvoiceStatus>"));
  EXPECT_THAT(file, HasSubstr("<Hash>0</Hash>")) << "documents without a record are still listed";
  EXPECT_THAT(file, HasSubstr("<TaxExemptionReason>Desconhecido</TaxExemptionReason>"));
}

TEST_F(AuditFile, ACancelledInvoicesStatusDatesFromItsCancellation) {
  AddDocument(40, 2, 5, {{.product_code = 1, .qnt = 2, .base_price = 6.15, .tax = 23}});
  AddRecord(40, "FT", 5);
  AddDocument(42, 2, 6, {{.product_code = 1, .qnt = 1, .base_price = 6.15, .tax = 23}}, true);
  AddRecord(42, "FT", 6);
  // One cancelled before the moment was kept has only its entry.
  AddDocument(43, 2, 7, {{.product_code = 1, .qnt = 1, .base_price = 6.15, .tax = 23}}, true);
  AddRecord(43, "FT", 7);
  // Differs from the 13:05:00 that AddRecord gives as entry time, so the checks can tell which of
  // the two moments was written.
  const std::string cancelled = DateToIsoText(day) + "T18:40:12";
  ASSERT_TRUE(fdocstatus.Insert({.process = 42, .status = "A", .status_date = cancelled}));
  const std::string file = Export();
  const std::string entered = DateToIsoText(day) + "T13:05:00";
  // Finds the invoice by its number and returns the first status date after it; this relies on the
  // number being written before the status. The 19 is the length of the opening tag, which is
  // skipped.
  const auto status_of = [&](std::string_view number) {
    const std::size_t at = file.find(Format("<InvoiceNo>FT 002/%s</InvoiceNo>", number));
    EXPECT_NE(at, std::string::npos) << number;
    const std::size_t from = file.find("<InvoiceStatusDate>", at) + 19;
    return file.substr(from, file.find('<', from) - from);
  };
  EXPECT_EQ(status_of("5"), entered);
  EXPECT_EQ(status_of("6"), cancelled);
  EXPECT_EQ(status_of("7"), entered);
  EXPECT_THAT(file, Not(HasSubstr("<SystemEntryDate>" + cancelled)));
}

TEST_F(AuditFile, WithoutDocumentsTheFileHasNoSourceDocuments) {
  const std::string file = Export();
  EXPECT_THAT(file, Not(HasSubstr("SourceDocuments")));
  EXPECT_THAT(file, HasSubstr("<TaxCode>NOR</TaxCode>")) << "the default tax entry";
}

// Gathers many kinds of document in one file, so that the schemas judge the optional elements
// together. A missing xmllint fails the test instead of skipping it.
TEST_F(AuditFile, TheSchemaAcceptsTheFile) {
  const std::filesystem::path schemas = AuditFileSchemaFolder();
  ASSERT_EQ(std::system("xmllint --version >/dev/null 2>&1"), 0) << "xmllint is not installed";
  AddDocument(40, 2, 5, {{.product_code = 1, .qnt = 2, .base_price = 6.15, .tax = 23}});
  AddRecord(40, "FT", 5);
  AddDocument(41, 17, 1, {{.product_code = 1, .qnt = -1, .base_price = 12.30, .tax = 23}});
  AddDocument(42, 1, 8, {{.product_code = 2, .qnt = 1, .base_price = 1.0, .tax = 0}}, true);
  // A simplified invoice with a discount, an exempt product and a customer's tax number.
  gtrlmart.InsertOrUpdate({.code = 3, .name = "Pão de ló"_own, .table_tax = 4});
  AddDocument(43, 12, 9,
              {{.product_code = 1, .qnt = 1, .base_price = 8.0, .discount = 1.0, .tax = 13},
               {.product_code = 3, .qnt = 2, .base_price = 1.5, .tax = 0}});
  // The customer's tax number reaches the invoice through the cashier's row, which matches
  // document 43 by the operation of type 12 and the number 9. Changing either on one side only
  // would lose the ETI#123456789 checked below.
  ASSERT_TRUE(cashier.Insert(
      {.doc_type = DocTypeToCashierOperation(12), .doc_number = 9, .nif = "123456789"}));
  // A manual invoice copied from its paper series.
  AddDocument(44, 10, 3, {{.product_code = 2, .qnt = 3, .base_price = 0.8, .tax = 6}});
  // Copies the record added for process 40, so that AddRecord call has to come first; otherwise
  // this would start from an empty row. The gross total below follows the new line: 3 x 0.80 =
  // 2.40.
  FiscalDocRef manual = fdochash.RowOrEmpty(FiscalDocKind::kInvoice, 40);
  manual.number = 44;
  manual.invoice_series = "M002";
  manual.invoice_number = "3";
  manual.gross_total = "2.40";
  manual.manual_series = "A";
  manual.manual_number = 17;
  ASSERT_TRUE(fdochash.Insert(manual));
  // A consultation, the working document.
  FiscalDocRef consultation = manual;
  // The kind is part of the key, so working documents have numbers of their own. Number 1 is what
  // ties the two subdetail rows below to this record.
  consultation.doc_type = FiscalDocKind::kWorkingDocument;
  consultation.number = 1;
  consultation.invoice_type = "DC";
  consultation.invoice_series = "002";
  consultation.invoice_number = "1";
  consultation.gross_total = "12.30";
  // Inherited from the manual invoice copied above; a consultation has no paper original.
  consultation.manual_series.clear();
  consultation.manual_number = 0;
  ASSERT_TRUE(fdochash.Insert(consultation));
  ASSERT_TRUE(
      subdetail.Insert({.number = 1, .line = 1, .quantity = 2, .product = 1, .total = 12.3}));
  // A withholding on the consulted bill, which the products of the file leave out.
  gtrlmart.InsertOrUpdate(
      {.code = 5, .name = "Retencao IRS", .product_type = ProductType::kWithholding});
  ASSERT_TRUE(
      subdetail.Insert({.number = 1, .line = 2, .quantity = 1, .product = 5, .total = -1.0}));
  ProgramSettings.SetString("SAFTProductCompanyTaxID", "999999990");
  ProgramSettings.SetString("SAFTProductID", "Gastrel/Exemplo");
  ProgramSettings.SetString("SAFTCertificateNumber", "0");
  for (const auto& [version, schema] :
       {std::pair{2, "SAFTPT1.03_01.xsd"}, std::pair{1, "SAFTPT1.02_01.xsd"}}) {
    // Overwrites saft.xml, which the command then reads by its bare name. Version 1 comes last, so
    // the checks after the loop look at the 1.02_01 file.
    Export(version);
    const std::string command =
        "xmllint --noout --schema '" + (schemas / schema).string() + "' saft.xml 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  const std::string file = site.Read("saft.xml");
  EXPECT_THAT(file, HasSubstr("<CustomerID>ETI#123456789</CustomerID>"));
  EXPECT_THAT(file, HasSubstr("<InvoiceNo>FT M002/3</InvoiceNo>"));
  // Built from the record's key version 1, its type FT and the paper number A/17; the program's
  // own series M002 appears only in the invoice number.
  EXPECT_THAT(file, HasSubstr("<HashControl>1-FTM A/17</HashControl>"));
  EXPECT_THAT(file, HasSubstr("<DocumentNumber>DC 002/1</DocumentNumber>"));
  EXPECT_THAT(file, HasSubstr("<TaxExemptionReason>Isento artigo 9.\xBA</TaxExemptionReason>"));
}

// The ninth digit is a check digit: for 12345678 the digits weighted 9 down to 2 add up to 156,
// which leaves 2 modulo 11, and 11 - 2 = 9. So 123456789 passes and 123456780 fails. A short
// postal code is padded with zeros. The country list still holds AN and lacks CW, so replacing it
// with a current ISO list would fail here.
TEST(AuditFileRules, TaxNumbersPostalCodesAndCountries) {
  EXPECT_TRUE(IsValidNif("123456789"));
  EXPECT_TRUE(IsValidNif("999999990"));
  EXPECT_FALSE(IsValidNif("123456780"));
  EXPECT_FALSE(IsValidNif("023456789"));
  EXPECT_FALSE(IsValidNif("12345678"));
  EXPECT_EQ(FormatPostalCode("1000-001 Lisboa"), "1000-001");
  EXPECT_EQ(FormatPostalCode("45"), "4500-000");
  EXPECT_TRUE(IsIsoCountryCode("PT"));
  EXPECT_TRUE(IsIsoCountryCode("AN"));
  EXPECT_FALSE(IsIsoCountryCode("CW"));
  EXPECT_EQ(GenerateZipPassword().size(), 12U);
}

// A rate halfway between two marked ones goes to the higher: 18 is as far from 13 as from 23 and
// takes class 2, that of 23. Zero does not spread, so 0.5 already has class 3 and not the 4 of
// rate 0. The map ends below 100, where the class is 0.
TEST(AuditFileRules, EveryRateTakesTheClassOfTheNearestMarkedRate) {
  TSaft saft;
  for (int index = 0; index < kSaftTaxClasses; ++index) {
    saft.MapTaxRate(index, SaftTaxClassOf(index).default_rate);
  }
  saft.SpreadTaxMap();
  struct Case {
    double rate;
    int tax_class;
  };
  for (const Case& c : {Case{0, 4}, Case{0.5, 3}, Case{3, 3}, Case{5.5, 3}, Case{9.5, 1},
                        Case{18, 2}, Case{23, 2}, Case{36.5, 5}, Case{99, 5}, Case{100, 0}}) {
    EXPECT_EQ(saft.TaxClassOfRate(c.rate), c.tax_class) << c.rate;
  }
}

}  // namespace

namespace {

// Reads the configuration from the source tree, so moving the plugin's folder or renaming the
// window's command has to be followed here.
TEST(AuditFileRules, TheStarterSiteOpensTheExportWindowAsAPlugin) {
  SMLnode definitions;
  ASSERT_TRUE(definitions.LoadFile(SourceFolder() + "/assets/starter/plugins/saft/config"));
  EXPECT_EQ(definitions.GetText("saft.execute.windows.command"), "internal(Saft)");
  EXPECT_EQ(definitions.GetInt("saft.access.normal"), 1);
}

}  // namespace
