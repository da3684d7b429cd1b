/*
 * Checks how BuildFiscalDocRef turns a document header and its lines into a fiscal record: its
 * type, sign, dates, series and number. The function gets all it needs as arguments except the
 * products, which the fixture puts in the product table so that a withholding line can be
 * recognised. Each test varies one input, such as the document type, the related document or the
 * entry time, and compares the text fields of the result.
 */
#include "service/closing/fiscal_doc_ref.h"

#include <gmock/gmock.h>

#include "core/dates.h"
#include "service/lines/lista_detalhe.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// The two lines are worth 3.00 and 0.25, but the second is of a withholding product and stays out
// of the gross total, so the tests expect 3.00 and not 3.25.
class FiscalRecords : public testing::Test {
 protected:
  FiscalRecords() {
    gtrlmart.InsertOrUpdate({.code = 1, .short_name = "Coffee", .price1 = 1.5});
    gtrlmart.InsertOrUpdate(
        {.code = 9, .short_name = "IRS", .price1 = 0, .product_type = ProductType::kWithholding});
    lines.AppendAndRecompute(LinhaDetalhe::CreateForProduct(1, 2, 1.50, 7));
    lines.AppendAndRecompute(LinhaDetalhe::CreateForProduct(9, 1, 0.25, 7));
  }

  DocumentHeaderRow Header(int doc_type) const {
    return {.process = 4711,
            .doc_date = DateToDayNumber({2024, 3, 15}),
            .closing_hour = "21:05",
            .doc_type = doc_type,
            .doc_number = 123};
  }

  // Members are built before the constructor's body runs, so the site exists by the time the
  // products are inserted.
  TemporarySite site;
  ListaDetalhe lines;
};

TEST_F(FiscalRecords, ASaleIsNumberedDatedAndTotalledWithoutWithholding) {
  const DocumentHeaderRow header = Header(1);
  const FiscalDocRef record = BuildFiscalDocRef(
      &header, lines, std::nullopt,
      DayAndTime{.day = DateToDayNumber({2024, 3, 15}), .time = {21, 5, 7}}, "001");
  EXPECT_EQ(record.doc_type, FiscalDocKind::kInvoice);
  EXPECT_EQ(record.invoice_type, "VD");
  EXPECT_EQ(record.invoice_date, "2024-03-15");
  EXPECT_EQ(record.system_entry_date, "2024-03-15T21:05:07");
  EXPECT_EQ(record.invoice_series, "001");
  EXPECT_EQ(record.invoice_number, "123");
  EXPECT_EQ(record.gross_total, "3.00");
  EXPECT_EQ(record.key_version, 1);
  EXPECT_TRUE(record.hash.empty());
  EXPECT_EQ(FormatFiscalDocNumber(record), "VD 001/123");

  // Closed after midnight: dated on its business day, entered when it was made.
  const FiscalDocRef late = BuildFiscalDocRef(
      &header, lines, std::nullopt,
      DayAndTime{.day = DateToDayNumber({2024, 3, 16}), .time = {0, 30, 0}}, "001");
  EXPECT_EQ(late.invoice_date, "2024-03-15");
  EXPECT_EQ(late.system_entry_date, "2024-03-16T00:30:00");
  // Without an entry time, the header's own date and closing hour are used, with the seconds set
  // to 00.
  EXPECT_EQ(BuildFiscalDocRef(&header, lines, std::nullopt, std::nullopt, "001").system_entry_date,
            "2024-03-15T21:05:00");
}

// Types 9 and 17 reverse the sign of the gross total. The type also picks the two-letter code,
// which several types may share, as 2 and 11 do.
TEST_F(FiscalRecords, EachTypeHasItsInvoiceTypeAndSign) {
  struct Case {
    int doc_type;
    std::string_view invoice_type;
    std::string_view gross;
    FiscalDocKind kind;
  };
  for (const Case& c : {Case{0, "DC", "3.00", FiscalDocKind::kWorkingDocument},
                        Case{2, "FT", "3.00", FiscalDocKind::kInvoice},
                        Case{9, "TD", "-3.00", FiscalDocKind::kInvoice},
                        Case{11, "FT", "3.00", FiscalDocKind::kInvoice},
                        Case{13, "FS", "3.00", FiscalDocKind::kInvoice},
                        Case{17, "NC", "-3.00", FiscalDocKind::kInvoice},
                        Case{4, "VD", "3.00", FiscalDocKind::kInvoice}}) {
    const DocumentHeaderRow header = Header(c.doc_type);
    const FiscalDocRef record =
        BuildFiscalDocRef(&header, lines, std::nullopt, std::nullopt, "001");
    EXPECT_EQ(record.invoice_type, c.invoice_type) << c.doc_type;
    EXPECT_EQ(record.gross_total, c.gross) << c.doc_type;
    EXPECT_EQ(record.doc_type, c.kind) << c.doc_type;
  }
}

// The related document is split at the slash into series and number: "A1/77" gives "A1" and 77,
// and "9" without a slash gives an empty series and 9. A long series is cut to nine characters.
// Type 10 also puts an M before the record's own series, and type 1 ignores the related document.
TEST_F(FiscalRecords, TheRelatedDocumentNamesTheOriginalOfCreditAndManualDocuments) {
  struct Case {
    int doc_type;
    std::string_view related;
    std::string_view series;
    std::string_view manual_series;
    int manual_number;
  };
  for (const Case& c :
       {Case{10, "A1/77", "M001", "A1", 77}, Case{17, "002/5", "001", "002", 5},
        Case{18, "9", "001", "", 9}, Case{17, "ABCDEFGHIJK/3", "001", "ABCDEFGHI", 3},
        Case{1, "002/5", "001", "", 0}}) {
    const DocumentHeaderRow header = Header(c.doc_type);
    const FiscalDocRef record = BuildFiscalDocRef(&header, lines, c.related, std::nullopt, "001");
    EXPECT_EQ(record.invoice_series, c.series) << c.related;
    EXPECT_EQ(record.manual_series, c.manual_series) << c.related;
    EXPECT_EQ(record.manual_number, c.manual_number) << c.related;
  }
}

// A null header is allowed and gives a default record, even when lines and a related document are
// passed.
TEST_F(FiscalRecords, WithoutAHeaderTheRecordIsEmpty) {
  const FiscalDocRef record = BuildFiscalDocRef(nullptr, lines, "1/2", std::nullopt, "001");
  EXPECT_EQ(record, FiscalDocRef{});
}

}  // namespace
