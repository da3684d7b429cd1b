#pragma once

// A day of closed documents for the tests of consulting, cancelling and correcting them: the
// closing fixture's server with a printer for documents and the system, and documents closed at
// a chosen hour.

#include <gmock/gmock.h>

#include "cash/daily_records.h"
#include "core/file.h"
#include "devices/device_config.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "shop/employee_identification.h"
#include "support/closing_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/printing.h"

class PastDocuments : public ClosingTest {
 protected:
  static constexpr int kPrinter = 1;
  static constexpr int kCard = 2;
  static constexpr int kBread = 104;
  static constexpr int kCake = 105;

  PastDocuments() {
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kPrinter));
    EXPECT_TRUE(gtrltcdc.InsertOrUpdate(LayoutFieldRow{1, 1, 0, 40, 1, 0x1513}));
    EXPECT_TRUE(gtrltcdc.InsertOrUpdate(LayoutFieldRow{1, 1, 3, 6, 24, 2}));
    for (const int zone : {1, 2}) {
      EXPECT_TRUE(
          gtrltzon.InsertOrUpdate({.zimp_czon = zone, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
    }
    PrintTemplates = {{.key = TemplateKey(kReceiptTemplate, 0),
                       .header = {"\\ds", "NIF \\nc", "RECEIPT \\nd"},
                       .footer = {"TOTAL \\vt"}},
                      {.key = TemplateKey(kCancellationTemplate, 0),
                       .header = {"CANCELLATION \\nd"},
                       .footer = {"TOTAL \\vt"}}};
    EXPECT_TRUE(paymentmethod.InsertOrUpdate(
        {.code = kCashPayMethod, .parent = 1, .rate = 1, .name = "Cash", .forpay = true}));
    EXPECT_TRUE(paymentmethod.InsertOrUpdate(
        {.code = kCard, .parent = 2, .rate = 1, .name = "Card", .forpay = true}));
    EXPECT_TRUE(gtrlmemp.InsertOrUpdate(
        {.code = kWaiter, .name = "Ana Lopes", .internal_name = "Ana", .table_group = "1:50"}));
    SetSessionEmployee(kWaiter, false);
    Product(kBread, 6.15);
    Product(kCake, 6.15);
  }
  ~PastDocuments() override {
    SetSessionEmployee(kNoEmployee, false);
    DiscardQueuedMessages();
  }

  // The table's products closed at that hour of the business day as a document of the type, paid
  // as given (in cash by default); its header.
  DocumentHeaderRow Closed(int table, std::initializer_list<std::pair<int, double>> products,
                           HmsTime at, int doc_type = 1, std::vector<PaymentLine> payments = {}) {
    network.clock.SetNow({2024, 3, 15}, at);
    Mesa& mesa = Ordered(table, products);
    const bool own_payments = !payments.empty();
    EXPECT_TRUE(
        Close(mesa, Record(doc_type, std::move(payments)), own_payments ? 0 : kCashPayMethod));
    DocumentHeaderRow last{};
    for (const DocumentHeaderRow& row : fdocheader.Rows()) {
      if (row.process > last.process) last = row;
    }
    return last;
  }

  static std::vector<std::vector<std::string>> Printed() { return SpooledDocuments(kPrinter); }

  static std::vector<CashierMovement> MovementsOf(int doc_type) {
    return cashier.RowsByFields(&CashierMovement::doc_type, doc_type);
  }

  // Books the document's one cash sale movement again as a sale charged to the client's account.
  static CashierMovement ChargeToClient() {
    CashierMovement sale = MovementsOf(17).at(0);
    EXPECT_TRUE(cashier.Erase(sale));
    sale.debt_entity_type = CashierEntity::kClientAccount;
    sale.debt_entity_number = kClient;
    sale.credit_entity_type = CashierEntity::kOther;
    EXPECT_TRUE(cashier.Insert(sale));
    return sale;
  }

  std::unique_ptr<DailyRecords> Today() const { return OpenDailyRecords(GetLogicDate()); }
};
