#pragma once

// A lone server with tables, a waiter clocked in on open cashier 1, and the closing of a table as
// the payment screens end it.

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/file.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/spool_file.h"
#include "service/closing/fac_rec.h"
#include "service/tables/table_image.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/fecho_mesa.h"
#include "support/queued_texts.h"
#include "support/table_fixture.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

class ClosingTest : public TableTest {
 protected:
  static constexpr int kCashier = 1;
  static constexpr int kSoup = 103;
  static constexpr int kClient = 40;

  ClosingTest() {
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2024, 3, 15})), SetLogicDateResult::kSet);
    Product(kSoup, 4.00);
    EXPECT_TRUE(gtrlcaix.Insert({.codigo = kCashier, .aberta = 1, .turno = 1}));
    static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = kCashier, .numero = 1}));
    EXPECT_TRUE(gtrlmcli.Insert({.code = kClient, .name = "Rita"}));
    BuildTableListAtStartup();
  }

  // The table, opened with a request of these lines and released.
  Mesa& Ordered(int number, std::initializer_list<std::pair<int, double>> products,
                int people = 2) {
    Mesa& table = *FindMesa(number);
    EXPECT_EQ(table.RetryLockWhileShort(0), 0);
    ListaDetalhe request = Request(products);
    EXPECT_EQ(table.AddRequest(request, kWaiter, 0, 0, people, false), RequestResult::kOk);
    table.Unlock(true);
    Settle();
    return table;
  }

  static FechoMesa Record(int doc_type, std::vector<PaymentLine> payments = {}) {
    FechoMesa record{.closing_emp = kWaiter, .doc_type = doc_type};
    record.SetPayments(payments);
    return record;
  }

  // As the payment screen ends: under the table's lock, and the server handles the message.
  bool Close(Mesa& table, const FechoMesa& record, int payment_method = 0) {
    EXPECT_EQ(table.RetryLockWhileShort(0), 0);
    const bool sent = table.CloseAsPaymentTable(record, payment_method);
    table.Unlock(true);
    Settle();
    return sent;
  }

  // The printed lines of every job that reached the printer, in the order they were spooled.
  static std::vector<std::vector<std::string>> SpooledDocuments(int printer) {
    std::vector<std::vector<std::string>> jobs;
    std::vector<std::string> files = NetListDirectory(SpoolFilePattern(PrinterInstance(printer)));
    std::ranges::sort(files);
    for (const std::string& file : files) {
      const std::optional<Bytes> stream = ReadSpoolFile("temp\\" + ExtractFileName(file));
      if (!stream) continue;
      PrintJob job;
      if (!job.Deserialize(*stream)) continue;
      jobs.push_back(job.RenderTextLines());
    }
    return jobs;
  }

  static std::vector<std::string> QueuedTexts() { return TakeQueuedTexts(); }
};
