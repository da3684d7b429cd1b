// The close of a ten-line bill on the server: numbered, signed, written with its payment and
// cashier movement in one durable transaction, its receipt spooled for the printer so that it
// comes out after a power cut. Against one bare sync of the table image's bytes and one signature,
// which any durable signed close needs, and one new file synced with its name; the day's 5,000th
// close against its first; and a close paid by card, through a payment terminal that answers at
// once, against one paid in cash. Between turns the printer prints what was spooled.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "app/site_network.h"
#include "core/country.h"
#include "core/file.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/signing.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "devices/tree_requests.h"
#include "figure.h"
#include "network/dispatch.h"
#include "payterm/link/epay_message.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "service/tables/table_image.h"
#include "shop/business_day.h"
#include "shop/document_series.h"
#include "shop/fecho_mesa.h"
#include "shop/store_number.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kWaiter = 7;
constexpr int kCashier = 1;
constexpr int kArea = 1;
constexpr int kTable = 12;
constexpr int kPrinter = 1;
constexpr int kLines = 10;
constexpr int kDayCloses = 5000;
constexpr int kSpoolSequences = 500;
// A sale is a simplified invoice where documents are signed: its counter and its payments' code.
constexpr int kSimplifiedInvoiceCounter = 15;
constexpr int kSimplifiedInvoicePayment = 25;
constexpr int kFirstNumber = 10'000'000;
constexpr int kCashMethod = 1;
constexpr int kCardMethod = 2;
constexpr std::uint32_t kCardTerminal = 0x0B020001;
// Where the sequence of a listed spool file begins: "temp\\i" and the printer's two digits.
constexpr std::size_t kSequenceColumn = 8;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// A payment terminal that answers every payment at once, as paid in full.
class InstantTerminal : public DeviceDriver, public TreeRequestReceiver {
 public:
  void SubmitRequest(const SMLnode& request, bool, TreeReplyCallback callback) override {
    callback(MakeEpayReply(request, true, request.GetDouble("data.value"), {}));
  }
  int CancelRequest(std::string_view, int) override { return 0; }
};

// A lone server with a signing key, a printer that spools, and a waiter on an open till.
class ClosingServer {
 public:
  ClosingServer() {
    POSTO = kServerTerminal;
    NetworkNumber = FreeNetNumber();
    ProgramSettings.SetString("Country", "PT");
    ReadCountrySetting();
    Check(std::system("openssl genrsa -out config/signing-key.pem 1024 2>/dev/null") == 0, "key");
    static_cast<void>(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Till 1"}));
    JoinTerminalNetwork();
    Check(SetLogicDate(DateToDayNumber({2026, 3, 14})) == SetLogicDateResult::kSet, "date");
    Check(CopyFile(SourceFolder() + "/assets/starter/config/gtrlsc00.799", "config/gtrlsc00.799"),
          "templates");
    LoadPrintTemplateFile();
    Check(ReplaceFile("files/data/gtrldrvs.win",
                      "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\n"
                      "POSTO=1\r\n\r\n"),
          "devices");
    Check(LoadDeviceConfig(), "devices");
    FindNextSpoolNumber();
    for (const LayoutFieldRow& row :
         {LayoutFieldRow{1, 1, 0, 40, 1, 0x1513}, LayoutFieldRow{1, 1, 1, 1, 4, 4},
          LayoutFieldRow{1, 1, 3, 6, 24, 2}, LayoutFieldRow{1, 1, 6, 31, 10, 4}}) {
      static_cast<void>(gtrltcdc.Insert(row));
    }
    static_cast<void>(gtrltzon.Insert({.zimp_czon = 1, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
    static_cast<void>(gtrltloc.Insert({.code = kArea, .tables = "1:50", .price_type = 1}));
    static_cast<void>(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
    for (int product = 1; product <= kLines; ++product) {
      static_cast<void>(gtrlmart.Insert({.code = product,
                                         .order_code = product,
                                         .name = "Product " + std::to_string(product),
                                         .short_name = "P" + std::to_string(product),
                                         .table_tax = 2,
                                         .price1 = 1.5 * product,
                                         .forsale = true}));
    }
    static_cast<void>(gtrlmemp.Insert({.code = kWaiter, .name = "Ana", .table_group = "1:50"}));
    static_cast<void>(gtrlcaix.Insert({.codigo = kCashier, .aberta = 1, .turno = 1}));
    static_cast<void>(gtrlses.Insert({.codigo = kWaiter, .caixa = kCashier, .numero = 1}));
    BuildTableListAtStartup();
    // The day's own documents come after the rows that FillDay stands in with, as a day's do.
    static_cast<void>(
        doccounter.Insert({.counter = kSimplifiedInvoiceCounter,
                           .doc_series = MakeDocumentSeries(kWaiter, kArea, GetStoreNumber()),
                           .value = kFirstNumber,
                           .hash = "none"}));
  }

  // A card method, paid through a payment terminal of this terminal.
  static void AddCardTerminal() {
    static_cast<void>(paymentmethod.Insert({.code = kCardMethod, .name = "Card", .autopay = true}));
    ExchangeDriver(kCardTerminal, MakeDriver<InstantTerminal>);
    Check(ReplaceFile("files/data/gtrldrvs.win",
                      "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\n"
                      "POSTO=1\r\n\r\n[0B020001]\r\nDEV_ID=0x0B020001\r\nPOSTO=1\r\n\r\n"),
          "devices");
    InitDeviceDrivers();
    Check(FindRunningDevice(kCardTerminal) != nullptr, "terminal");
  }

  // One bill of ten lines, opened, closed with the method and written by the server.
  void CloseOne(int method = kCashMethod) {
    Mesa& table = *FindMesa(kTable);
    static_cast<void>(table.Open(kWaiter, 2, ++process_));  // Numbered already.
    for (int product = 1; product <= kLines; ++product) {
      LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product, 1, 1.5 * product, kWaiter);
      line.table = kTable;
      table.lines.lines.push_back(std::move(line));
    }
    table.lines.Recompute();
    table.RecomputeTotal();
    const int written = fdocheader.size();
    Check(table.CloseAsPaymentTable({.closing_emp = kWaiter, .doc_type = 1, .doc_imp = 1}, method),
          "close");
    NetProcessQueuedMessages();
    Check(fdocheader.size() == written + 1, "document");
    Check(fdocfooter.GetRowCopyAt(fdocfooter.size() - 1).pay_method == method, "payment");
  }

  // The printer has printed the receipts: it marks them so, and their spool files go.
  static void Print() {
    for (const std::string& name : NetListDirectory(Format("temp\\i%02d*.000", kPrinter))) {
      MarkSpoolFilePrinted(kPrinter, ParseInt(std::string_view(name).substr(kSequenceColumn)));
      Check(NetRemoveFile(name), "printed");
    }
  }

  // Into the day as it runs: the spool's sequences come round again after 500 jobs, so from then
  // on every receipt reuses the name of one printed before.
  void WarmUp() {
    for (int close = 0; close < kSpoolSequences; ++close) {
      CloseOne();
      Print();
    }
  }

  // The rows that this many closes of ten lines leave in the day's tables, stored at once.
  void FillDay(int closes) {
    Transaction transaction;
    for (int close = 0; close < closes; ++close) {
      const int process = 1'000'000 + close;
      static_cast<void>(fdocheader.Insert(
          {.process = process, .doc_type = 13, .doc_number = process, .total = 82.5}));
      for (int line = 1; line <= kLines; ++line) {
        static_cast<void>(fdocdetail.Insert({.process = process,
                                             .seq_number = line,
                                             .operation_type = 1,
                                             .product_code = line,
                                             .qnt = 1,
                                             .base_price = 1.5 * line,
                                             .tax = 23}));
      }
      static_cast<void>(
          fdocfooter.Insert({.process = process, .pay_value = 82.5, .pay_method = 1}));
      static_cast<void>(fdochash.Insert({.doc_type = FiscalDocKind::kInvoice,
                                         .number = process,
                                         .invoice_number = std::to_string(process),
                                         .hash = std::string(172, 'h')}));
      static_cast<void>(cashier.Insert(
          {.doc_type = 25, .doc_number = process, .pay_method = 1, .cashier_value = 82.5}));
    }
    Check(transaction.Commit(), "fill");
    // The setup's own rows reach the table files now, not in the first timed close.
    Check(CheckpointJournal(), "checkpoint");
  }

  // Takes the filled rows out again.
  void EmptyDay() {
    Transaction transaction;
    for (tabela* table : std::initializer_list<tabela*>{&fdocheader, &fdocdetail, &fdocfooter,
                                                        &fdochash, &cashier}) {
      table->Clear();
    }
    Check(transaction.Commit(), "empty");
    Check(CheckpointJournal(), "checkpoint");
  }

 private:
  int process_ = kFirstNumber;
};

void BareSyncAndSignature(int file, const Bytes& image) {
  Check(::write(file, image.data(), image.size()) == static_cast<ssize_t>(image.size()) &&
            ::fdatasync(file) == 0,
        "append");
  Check(SignFiscalDocument("2026-03-14;2026-03-14T20:15:07;FS 002/1;82.50;").has_value(), "sign");
}

// A new file whose bytes and name are synced.
void BareDurableFile(const Bytes& bytes) {
  const int file = ::open("receipt.bin", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Check(file >= 0 && folder >= 0 &&
            ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fdatasync(file) == 0 && ::fsync(folder) == 0,
        "receipt");
  ::close(file);
  ::close(folder);
  Check(::unlink("receipt.bin") == 0, "receipt");
}

const Figure kClose("close", AtMost(5.0), [] {
  TemporarySite site;
  ClosingServer server;
  server.WarmUp();
  Mesa& table = *FindMesa(kTable);
  const Bytes image = *table.Pack();
  const int file = ::open("appended.bin", O_WRONLY | O_CREAT | O_APPEND, 0600);
  Check(file >= 0, "open");
  const double ratio = TimeRatioWithSetup([&] { server.CloseOne(); }, &ClosingServer::Print,
                                          [&] {
                                            BareSyncAndSignature(file, image);
                                            BareDurableFile(image);
                                          },
                                          [] {});
  ::close(file);
  return ratio;
});

const Figure kCloseGrowth("close-growth", AtMost(1.3), [] {
  TemporarySite site;
  ClosingServer server;
  server.WarmUp();
  bool full = false;
  return TimeRatioWithSetup([&] { server.CloseOne(); },
                            [&] {
                              if (!full) server.FillDay(kDayCloses - 1);
                              full = true;
                              ClosingServer::Print();
                            },
                            [&] { server.CloseOne(); },
                            [&] {
                              if (full) server.EmptyDay();
                              full = false;
                              ClosingServer::Print();
                            });
});

const Figure kEpay("epay", AtMost(1.5), [] {
  TemporarySite site;
  ClosingServer server;
  ClosingServer::AddCardTerminal();
  server.WarmUp();
  return TimeRatioWithSetup([&] { server.CloseOne(kCardMethod); }, &ClosingServer::Print,
                            [&] { server.CloseOne(kCashMethod); }, &ClosingServer::Print);
});

}  // namespace
