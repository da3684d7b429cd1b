#include "printing/printers/fiscal/fiscal_sale.h"

#include <algorithm>

#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr double kUniformTolerance = 0.0099;
constexpr int kMethodForTheRest = 9;
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;

FiscalSaleLinesSource& Registered() {
  static FiscalSaleLinesSource source;
  return source;
}

bool HasPrice(const FiscalSaleLine& line) { return IsNonZeroAmount(line.base_price); }

}  // namespace

FiscalSaleLinesRegistration::FiscalSaleLinesRegistration(FiscalSaleLinesSource source) {
  Registered() = std::move(source);
}

double FiscalSaleMessage::NetTotal() const {
  double total = 0;
  for (const FiscalSaleLine& line : lines) total += line.net_value;
  return total;
}

std::optional<FiscalSaleMessage> ReadFiscalSaleMessage(ByteSpan message) {
  if (!Registered().read_lines) return std::nullopt;
  ByteReader reader(message);
  FiscalSaleMessage sale;
  const std::int32_t kind = reader.I32();
  if (!reader.ok() || (kind != static_cast<std::int32_t>(PrinterMessage::kFiscalSale) &&
                       kind != static_cast<std::int32_t>(PrinterMessage::kFiscalRefund))) {
    return std::nullopt;
  }
  sale.kind = static_cast<PrinterMessage>(kind);
  std::optional<DocumentPrintRecord> record =
      DocumentPrintRecord::FromBytes(reader.Take(kDocumentPrintRecordSize));
  if (!reader.ok() || !record) return std::nullopt;
  sale.record = std::move(*record);
  std::optional<std::vector<FiscalSaleLine>> lines = Registered().read_lines(reader);
  if (!lines || !reader.ok()) return std::nullopt;
  sale.lines = std::move(*lines);
  const ByteSpan rest = reader.Rest();
  const std::optional<std::size_t> footer =
      sale.footer.Deserialize(rest.first(std::min(rest.size(), kMaxFiscalFooterSize)));
  if (!footer) return std::nullopt;
  sale.table_found =
      Registered().table_exists && Registered().table_exists(sale.record.table_number);
  return sale;
}

double LineDiscountPercentage(const FiscalSaleLine& line) {
  if (!HasPrice(line)) return 0;
  return (line.discount + line.offer) / line.base_price * 100;
}

std::optional<double> UniformDiscount(const std::vector<FiscalSaleLine>& lines) {
  std::optional<double> first;
  for (const FiscalSaleLine& line : lines) {
    if (!HasPrice(line)) continue;
    const double percentage = LineDiscountPercentage(line);
    if (!first) {
      first = percentage;
    } else if (std::abs(percentage - *first) > kUniformTolerance) {
      return std::nullopt;
    }
  }
  return first;
}

std::optional<int> LineVatCode(int product_code, int area_code) {
  const std::optional<ProductRow> product = gtrlmart.FindByKey(product_code);
  if (!product) return std::nullopt;
  const std::optional<AreaRow> area = gtrltloc.FindByKey(area_code);
  return area && area->direct_tax != 0 ? product->direct_tax : product->table_tax;
}

std::optional<std::string> TaxRowDescription(int vat_code) {
  const std::optional<ParamRow> row =
      gtrltprm.FindByKey(std::string("TIVA"), Format("%d", vat_code));
  if (!row) return std::nullopt;
  return row->description;
}

std::optional<std::string> PrinterTaxCode(int vat_code) {
  const std::optional<std::string> description = TaxRowDescription(vat_code);
  if (!description) return std::nullopt;
  return description->substr(0, 2);
}

std::int64_t LineNetCents(const FiscalSaleLine& line) {
  return Cents((line.base_price - line.discount - line.offer) * line.qnt);
}

FiscalItemName SaleItemName(const FiscalSaleMessage& sale, const FiscalSaleLine& line) {
  if (sale.table_found) {
    if (const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code)) {
      return {product->name, LineVatCode(line.product_code, sale.area_code()).value_or(0)};
    }
  }
  const std::optional<ParamRow> rate = FindTaxRateRow(line.tax);
  return {line.description, rate ? ParseInt(rate->code) : 0};
}

std::vector<FiscalPayment> SalePayments(int process) {
  std::vector<FiscalPayment> payments;
  for (int seq = 0;; ++seq) {
    const std::optional<FooterRow> row = fdocfooter.FindByKey(process, seq);
    if (!row) return payments;
    payments.push_back({row->pay_value, row->pay_method});
  }
}

int SentPaymentMethod(int method) { return method == 0 ? kMethodForTheRest : method; }

FiscalBuyer SaleBuyer(const FiscalSaleMessage& sale) {
  if (const std::optional<ClientRow> client = gtrlmcli.FindByKey(sale.record.client_number);
      client && !StrIsBlank(client->tax_number)) {
    return {client->name, client->tax_number, client->address, client->city};
  }
  return {sale.record.client_name, sale.record.client_tax_number, sale.record.client_address,
          sale.record.client_town};
}

std::string CommandText(std::string_view text, std::string_view also) {
  std::string sent(text);
  for (char& character : sent) {
    const auto code = static_cast<std::uint8_t>(character);
    if (code < kFirstPrintable || code == kDelete || also.find(character) != std::string::npos) {
      character = ' ';
    }
  }
  return sent;
}

std::int64_t Cents(double amount) { return Hundredths(amount); }

std::int64_t Hundredths(double percentage) {
  return static_cast<std::int64_t>(RoundToWhole(percentage * 100));
}

std::int64_t Thousandths(double quantity) {
  return static_cast<std::int64_t>(RoundToWhole(quantity * 1000));
}

bool FitsDigits(std::int64_t number, int digits) {
  std::int64_t most = 1;
  for (int i = 0; i < digits; ++i) most *= 10;
  return number < most && number > -most / 10;
}

std::int64_t DiscountHundredths(double percentage) {
  constexpr std::int64_t kWhole = 10000;
  return std::min(Hundredths(percentage), kWhole);
}
