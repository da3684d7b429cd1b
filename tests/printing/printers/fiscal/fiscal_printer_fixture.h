#pragma once

// A Legal Printer on a pipe whose far end a scripted fiscal printer plays, and the sales that
// table service sends it, built as the document printing builds them.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/error_queue.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "support/device_site.h"
#include "support/printer_bench.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/documents.h"

inline constexpr int kSaleProcess = 77;

inline LinhaDetalhe SaleLine(int product, std::string description, double qnt, double price,
                             double discount = 0) {
  LinhaDetalhe line;
  line.process = kSaleProcess;
  line.operation = 1;
  line.product_code = product;
  line.order_code = product + 1000;
  line.description = std::move(description);
  line.qnt = qnt;
  line.base_price = price;
  line.discount = discount;
  return line;
}

struct SaleDocument {
  std::vector<LinhaDetalhe> lines;
  int payments = 1;  // How many payment lines the record counts.
  double paid = 0;   // The amount paid, change included.
  int table = 0;
  int area = 0;
  int client = 0;
  std::string client_name;
  std::string tax_number;
  std::string address;
  std::vector<std::string> footer;
};

// {i32 4; the record; the packed lines; the footer's print job}.
inline Bytes SaleMessage(const SaleDocument& document, int kind = 4) {
  DocumentPrintRecord record;
  record.table_number = document.table;
  record.area = document.area;
  record.amount_paid = document.paid;
  record.client_number = document.client;
  record.client_name = document.client_name;
  record.client_tax_number = document.tax_number;
  record.client_address = document.address;
  record.payments.resize(static_cast<std::size_t>(document.payments));
  ListaDetalhe list;
  list.lines = document.lines;
  PrintJob footer;
  for (const std::string& line : document.footer) footer.AddLine(line);
  ByteWriter message;
  message.I32(kind).Append(record.ToBytes());
  EXPECT_TRUE(list.Serialize(message));
  message.Append(footer.Serialize());
  return message.Take();
}

inline void Paid(int seq, double value, int method) {
  // False when the row was there already.
  static_cast<void>(fdocfooter.InsertOrUpdate(
      {.process = kSaleProcess, .seq_number = seq, .pay_value = value, .pay_method = method}));
}

using PaymentRows = std::vector<std::pair<double, int>>;  // Value and method, seq_number 0 up.

// The payment rows of the sale's process, in place of those before.
inline void SetPayments(const PaymentRows& payments) {
  static_cast<void>(fdocfooter.EraseByKey(kSaleProcess));
  for (std::size_t i = 0; i < payments.size(); ++i) {
    Paid(static_cast<int>(i), payments[i].first, payments[i].second);
  }
}

// A sale with its payments, and the commands of its receipt that a family sends.
struct ReceiptCase {
  std::string name;
  SaleDocument sale;
  PaymentRows payments;
  std::vector<std::string> expected;
};

// A Legal Printer of one family, with a scripted printer at its port.
class FiscalPrinterBench : public DeviceSite {
 protected:
  explicit FiscalPrinterBench(int family) {
    driver().settings.SetText("NAME", "Fiscal");
    driver().settings.SetInt("PRINTERTYPE", family);
  }

  ~FiscalPrinterBench() override { ClearTableList(); }

  // The printer at the far end of the port.
  virtual ScriptedFiscalPrinter& far_end() const = 0;

  // A table of the map, which the sales of its number need for their products' codes and taxes.
  static void AddTable(int number, int area) {
    auto table = std::make_unique<Mesa>();
    table->Reset(number, area, false);
    AddMesa(std::move(table));
  }

  Device01010003& driver() { return *bench.printer; }

  // A new driver of the same instance on the same port, started, in place of this one: what a
  // restart of the program or a reload of the devices brings.
  void ReplaceDriver() {
    auto fresh = std::make_shared<Device01010003>();
    fresh->instance_id = driver().instance_id;
    fresh->settings = driver().settings;
    fresh->outputs().assign(3, std::nullopt);
    fresh->inputs().assign(1, std::nullopt);
    fresh->inputs()[0].emplace(bench.pipe, DeviceLink::Side::kConsumer);
    bench.pipe->consumer = fresh;
    bench.printer = fresh;
    driver().Start();
  }
  void Queue(ByteSpan message) { static_cast<void>(driver().Message(message)); }

  // Polls the driver and serves the printer every 10 ms of the test clock.
  void Run(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      driver().Poll();
      far_end().Serve();
      clock.AdvanceMs(10);
    }
  }

  // The case's payments and sale, with `milliseconds` for the printer to take it.
  void PrintCase(const ReceiptCase& c, int milliseconds) {
    SetPayments(c.payments);
    far_end().Clear();
    Queue(SaleMessage(c.sale));
    Run(milliseconds);
  }

  // 200 rounds of 64 random bytes into the driver's receive path, with a sale queued every 20
  // rounds and, after every 7th, `reply_end` so that the noise reaches every branch of a reader.
  void SendNoise(unsigned seed, const std::function<void()>& queue_sale,
                 std::string_view reply_end = {}) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
      if (round % 20 == 0) queue_sale();
      std::string noise;
      for (int i = 0; i < 64; ++i) noise += static_cast<char>(byte(random));
      if (round % 7 == 0) noise += reply_end;
      far_end().Send(noise);
      Run(50);
    }
  }

  // The printer's commands but its status requests.
  std::vector<std::string> CommandsBut(const std::string& status_request) const {
    std::vector<std::string> commands = far_end().commands();
    std::erase(commands, status_request);
    return commands;
  }

  // Each case's sale has a number, named by the case, that the printer's field cannot say: it is
  // refused whole, so that `printed` (the commands but the status) stays empty, and told.
  void ExpectRefused(const std::vector<ReceiptCase>& cases, int milliseconds,
                     const std::function<std::vector<std::string>()>& printed) {
    for (const ReceiptCase& c : cases) {
      SCOPED_TRACE(c.name);
      PrintCase(c, milliseconds);
      EXPECT_TRUE(printed().empty());
      EXPECT_EQ(QueuedTexts(),
                std::vector<std::string>({"Fiscal printer Fiscal cannot print the " + c.name +
                                          " of the sale of process 77. The sale "
                                          "was not printed."}));
      EXPECT_TRUE(driver().jobs().empty());
    }
  }

  static std::vector<std::string> QueuedTexts() {
    std::vector<std::string> texts;
    while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
      texts.push_back(message->text);
    }
    return texts;
  }

  PrinterOnPort<Device01010003> bench{1};
};

// The scripted printer of the family.
template <typename ScriptedPrinter>
class FiscalPrinterOn : public FiscalPrinterBench {
 protected:
  explicit FiscalPrinterOn(int family) : FiscalPrinterBench(family) {}

  ScriptedFiscalPrinter& far_end() const override { return printer; }

  mutable ScriptedPrinter printer{bench.pipe};
};

using FiscalPrinterTest = FiscalPrinterOn<ScriptedBematech>;
