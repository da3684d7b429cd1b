#include "service/production/transfer_notice.h"

#include <gmock/gmock.h>

#include "production_fixture.h"
#include "service/production/request_history.h"
#include "service/production/table_note.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class TransferNotices : public ProductionTest {
 protected:
  TransferNotices() {
    PrintTemplates.push_back({.key = TemplateKey(kTransferTemplate, 0),
                              .header = {"From \\om to \\od"},
                              .footer = {"Moved by \\ne"}});
    EXPECT_TRUE(auxdocheader.Open());
    EXPECT_TRUE(auxdocmov.Open());
  }
};

TEST_F(TransferNotices, AMoveTellsTheZonesOfTheSourceAreaAndIsRecorded) {
  Mesa& source = *FindMesa(5);
  ListaDetalhe request = Request({{kSoup, 2}, {kBeer, 1}});
  ASSERT_EQ(source.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  Tickets(kKitchen);
  Tickets(kBar);

  Mesa moved;
  moved.Reset(6, kArea, true);
  LinhaDetalhe soup = source.lines.lines[0].Clone();
  soup.qnt = 1;
  moved.lines.AppendAndRecompute(soup);
  SendTableTransferToProduction(source, moved, kWaiter, 0, "Wrong\r\ntable");

  EXPECT_THAT(Tickets(kKitchen),
              ElementsAre(ElementsAre(testing::EndsWith(" T r a n s f e r"), "From 5 to 6",
                                      Pad("   1 Soup"), "Moved by 7")));
  EXPECT_THAT(Tickets(kBar), IsEmpty());
  const std::vector<AuxDocHeaderRow> headers = auxdocheader.Rows();
  ASSERT_THAT(headers, SizeIs(1));
  EXPECT_EQ(headers[0].id, 1);
  EXPECT_EQ(headers[0].doc_type, AuxDocType::kTransfer);
  EXPECT_EQ(headers[0].table_src_id, 5);
  EXPECT_EQ(headers[0].table_dest_id, 6);
  EXPECT_EQ(headers[0].emp, kWaiter);
  EXPECT_EQ(headers[0].reason, "Wrong table");
  const std::vector<AuxDocLineRow> lines = auxdocmov.Rows();
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_EQ(lines[0].doc_id, 1);
  EXPECT_EQ(lines[0].product_code, kSoup);
  EXPECT_DOUBLE_EQ(lines[0].qnt, 1);
}

TEST_F(TransferNotices, ACancellationIsRecordedWithEachAddOnAndGetsTheNextNumber) {
  Mesa& table = *FindMesa(7);
  ListaDetalhe request = SoupWithCheeseAndBeer(table);
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  ASSERT_TRUE(RecordRequestHistory(table, 2, kWaiter, 0, table.lines, nullptr, {}));
  ListaDetalhe cancel;
  cancel.AppendAndRecompute(table.lines.lines[0].Clone());
  ASSERT_EQ(table.CancelLines(cancel, kWaiter, 0, false, 0, "Cold"), 0);

  const std::vector<AuxDocHeaderRow> headers = auxdocheader.Rows();
  ASSERT_THAT(headers, SizeIs(2));
  EXPECT_EQ(headers[1].id, 2);
  EXPECT_EQ(headers[1].doc_type, AuxDocType::kCancellation);
  EXPECT_EQ(headers[1].table_dest_id, 0);
  EXPECT_EQ(headers[1].reason, "Cold");
  std::vector<std::pair<int, int>> parts;
  for (const AuxDocLineRow& row : auxdocmov.RowsWithKey(1)) {
    parts.emplace_back(row.seq_number, row.product_code);
  }
  EXPECT_THAT(parts, ElementsAre(std::pair{1, kSoup}, std::pair{2, kCheese}, std::pair{3, kBeer}));
  EXPECT_THAT(auxdocmov.RowsWithKey(2), SizeIs(2));
}

TEST_F(TransferNotices, ANoteGoesToTheDocumentPrintersOrElseTheSystemPrinter) {
  Mesa& table = *FindMesa(7);
  PrintTableNote(table, "Allergic to nuts\r\nNo salt");
  EXPECT_THAT(Tickets(1), IsEmpty());  // Printer 1 is not configured.

  ASSERT_TRUE(SetTerminalConfigInt("IMPSIS", kBar));
  PrintTableNote(table, "Allergic to nuts\r\nNo salt");
  EXPECT_THAT(Tickets(kBar), ElementsAre(ElementsAre("Allergic to nuts", "No salt")));

  gtrltzon.Insert({1, kArea, kKitchen});
  PrintTableNote(table, "Birthday");
  EXPECT_THAT(Tickets(kKitchen), ElementsAre(ElementsAre("Birthday")));
  EXPECT_THAT(Tickets(kBar), IsEmpty());
}

}  // namespace
