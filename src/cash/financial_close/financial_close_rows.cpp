/*
 * Finds, adds to and replaces the movement rows in fechofin, and holds the small lookups of tax,
 * date and payment method name that go with them. Both writers first look for the row by code,
 * sequence and tax, whatever its day: adding keeps the day of a row it finds, while setting moves
 * the row to the business day.
 */
#include "cash/financial_close/financial_close_rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/translation.h"
#include "shop/business_day.h"
#include "shop/financial_close_methods.h"

namespace {

constexpr double kZero = 1e-6;
constexpr std::size_t kDocumentNumberSize = 24;

}  // namespace

std::optional<FinancialCloseRow> FindFinancialCloseRow(int codigo, int nseq, int taxa) {
  return fechofin.FindByFields(&FinancialCloseRow::codigo, codigo, &FinancialCloseRow::nseq, nseq,
                               &FinancialCloseRow::taxa, taxa);
}

std::optional<FinancialCloseRow> FirstRowOfCode(int codigo) {
  return fechofin.FindByFields(&FinancialCloseRow::codigo, codigo);
}

bool AddToFinancialCloseRow(int codigo, int nseq, double valor, int taxa, double valor2) {
  if (std::optional<FinancialCloseRow> row = FindFinancialCloseRow(codigo, nseq, taxa)) {
    row->valor += valor;
    row->valor2 += valor2;
    return fechofin.Update(*row);
  }
  return fechofin.Insert({.dia = GetLogicDate(),
                          .codigo = codigo,
                          .nseq = nseq,
                          .taxa = taxa,
                          .valor = valor,
                          .valor2 = valor2});
}

bool SetFinancialCloseRow(int codigo, int nseq, double valor, int taxa, double valor2,
                          std::optional<std::string_view> ndoc) {
  // With sequences 1 and 2 taken for this code and tax, -1 becomes 3. The lookup that follows then
  // finds no row, so two zero amounts are not written.
  if (nseq == -1) {
    nseq = 1;
    while (FindFinancialCloseRow(codigo, nseq, taxa)) ++nseq;
  }
  const std::optional<FinancialCloseRow> existing = FindFinancialCloseRow(codigo, nseq, taxa);
  if (std::abs(valor) < kZero && std::abs(valor2) < kZero && !existing) return true;
  // The row is built whole, so a call without ndoc clears the number an existing row had.
  const FinancialCloseRow row{
      .dia = GetLogicDate(),
      .codigo = codigo,
      .nseq = nseq,
      .taxa = taxa,
      .ndoc = ndoc ? std::string(ndoc->substr(0, kDocumentNumberSize)) : std::string(),
      .valor = valor,
      .valor2 = valor2};
  // A row of another day gives way to the business day's.
  if (existing && existing->dia != row.dia) fechofin.Erase(*existing);
  return fechofin.InsertOrUpdate(row);
}

int FindTaxCodeForVat(double amount, double vat) {
  // Without this, an empty table would break rates.front() and a zero amount the division.
  if (iva_dat.empty() || std::abs(amount) < kZero) return 0;
  const double rate = vat / amount * 100;
  // The nearest rate; of two as near, the first.
  std::vector<TaxRateRow> rates = iva_dat.Rows();
  // The rate is compared as four decimals give it.
  const double shown = std::round(rate * 1e4) / 1e4;
  std::ranges::stable_sort(rates, {},
                           [shown](const TaxRateRow& row) { return std::abs(shown - row.tax); });
  const TaxRateRow& nearest = rates.front();
  // The second test allows for VAT rounded to cents: 0.23 on 0.99 works out at 23.23%, but 23% of
  // 0.99 is 0.2277, within 0.05. With rates of 6, 13 and 23, a VAT of 15 on 100 is nearest to 13,
  // misses by 2 and gives 0.
  if (std::abs(nearest.tax - rate) < 0.001 || std::abs(amount * nearest.tax * 0.01 - vat) < 0.05) {
    return nearest.code;
  }
  return 0;
}

double GetTaxRateOfCode(int code) { return iva_dat.RowOrEmpty(code).tax; }

// Month and day take two digits each, so the numbers sort as the days do.
int DayNumberToYyyymmdd(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return date.year * 10000 + date.month * 100 + date.day;
}

std::string PayMethodNameOrInvalid(int method) {
  if (const std::optional<PaymentMethodRow> row = FindFinancialClosePayMethod(method)) {
    return row->name;
  }
  return TranslateText("Invalid");
}
