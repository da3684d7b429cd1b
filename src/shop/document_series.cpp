/*
 * Builds the short series of fiscal documents from a mask and keeps that mask in the parameter
 * table. FormatDocumentSeries cuts the mask into runs of one character and lets the matching
 * field's formatter write each run at its own width. New documents take the stored mask or the
 * default one, while written documents take the series back from their signature record.
 */
#include "shop/document_series.h"

#include <algorithm>

#include "core/format.h"
#include "core/translation.h"
#include "shop/business_day.h"
#include "shop/param_table.h"
#include "shop/store_number.h"

namespace {

constexpr char kManualSeriesMark = 'M';

// Plain ASCII ranges, so accented capitals do not pass whatever the locale.
bool IsLiteral(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// The four formatters share one signature so that the field table can hold them as plain function
// pointers; each ignores the arguments it does not need. The year is that of the business date,
// not of the clock.
std::string FormatSeriesYear(int width, int, int, int) {
  return FormatSeriesDigits(width, DayNumberToDate(GetLogicDate()).year);
}

std::string FormatSeriesEmployee(int width, int employee, int, int) {
  return FormatSeriesDigits(width, employee);
}

std::string FormatSeriesArea(int width, int, int area, int) {
  return FormatSeriesDigits(width, area);
}

std::string FormatSeriesStore(int width, int, int, int store) {
  return FormatSeriesDigits(width, store);
}

const std::vector<SeriesMaskField>& SeriesMaskFields() {
  static const std::vector<SeriesMaskField> fields = {
      {'y', "Year\adocseries", FormatSeriesYear},
      {'e', "Employee\adocseries", FormatSeriesEmployee},
      {'a', "Area\adocseries", FormatSeriesArea},
      {'s', "Store\adocseries", FormatSeriesStore},
  };
  return fields;
}

SeriesMaskField FindSeriesMaskChar(char character) {
  for (const SeriesMaskField& field : SeriesMaskFields()) {
    if (field.letter == character) return field;
  }
  return {};
}

// Relies on no field having letter 0, the value that marks the empty field.
bool IsSeriesMaskFieldChar(char character) { return FindSeriesMaskChar(character).letter != 0; }

bool IsValidSeriesMask(std::string_view mask) {
  return std::ranges::all_of(mask, [](char c) { return IsLiteral(c) || IsSeriesMaskFieldChar(c); });
}

bool IsAcceptableSeriesMask(std::string_view mask) {
  return !mask.empty() && IsValidSeriesMask(mask) && mask.front() != kManualSeriesMark;
}

// The precision pads with zeros to at least the width, so the final subtraction cannot go below
// zero. Width 3 turns 7 into 007 and 1234 into 234; -5 gives -005, and dropping the sign leaves
// 005.
std::string FormatSeriesDigits(int width, int value) {
  if (width <= 0) return {};
  std::string digits = Format("%.*d", width, value);
  if (!digits.empty() && digits.front() == '-') digits.erase(0, 1);
  return digits.substr(digits.size() - static_cast<std::size_t>(width));
}

std::string FillSeriesRun(char character, int count) {
  return std::string(static_cast<std::size_t>(std::max(count, 0)), character);
}

std::string AppendSeriesRun(const SeriesMaskField& field, int count, std::string_view mask) {
  std::string appended(mask);
  // Computed in signed integers: a mask already too long gives a negative room, which
  // FillSeriesRun treats as no characters. With four characters in place and a count of 3, one
  // letter is added.
  const int room = static_cast<int>(kSeriesLength) - static_cast<int>(appended.size());
  appended += FillSeriesRun(field.letter, std::min(count, room));
  return appended;
}

std::string FormatDocumentSeries(std::string_view mask, int employee, int area, int store) {
  mask = mask.substr(0, std::min(mask.size(), kSeriesLength));
  std::string series;
  // Each pass takes one run of equal characters. "A1eee" for employee 42 splits into A, 1 and eee,
  // and gives A1042.
  for (std::size_t start = 0; start < mask.size();) {
    const char c = mask[start];
    std::size_t end = start;
    while (end < mask.size() && mask[end] == c) ++end;
    const int width = static_cast<int>(end - start);
    if (IsLiteral(c)) {
      // A literal run is copied at its full length, so "AA" stays AA.
      series += FillSeriesRun(c, width);
    } else if (const SeriesMaskField field = FindSeriesMaskChar(c); field.format) {
      series += field.format(width, employee, area, store);
    }
    start = end;
  }
  return series;
}

bool IsDocumentSeriesMaskSet() {
  // A row with an empty description counts as no mask, here and in GetDocumentSeriesMask, so the
  // two agree.
  const auto row = FindParamRow(param::kDocumentSeriesMask, std::string_view());
  return row && !row->description.empty();
}

std::string GetDocumentSeriesMask() {
  const auto row = FindParamRow(param::kDocumentSeriesMask, std::string_view());
  if (!row || row->description.empty()) return std::string(kDefaultSeriesMask);
  return row->description.substr(0, kSeriesLength);
}

// The mask is cut but not validated here, so IsAcceptableSeriesMask has to be asked beforehand.
bool SetDocumentSeriesMask(std::string_view mask) {
  const ParamRow row{.param_type = std::string(param::kDocumentSeriesMask),
                     .description = std::string(mask.substr(0, kSeriesLength))};
  // Read before the update overwrites it. It is empty when there was no row, and then a failed
  // save erases the new row instead of restoring an old one.
  const std::optional<ParamRow> before = gtrltprm.FindByKey(row.param_type, row.code);
  gtrltprm.InsertOrUpdate(row);
  if (gtrltprm.Save()) return true;
  // Not stored: the documents keep the series they had.
  if (before) {
    gtrltprm.InsertOrUpdate(*before);
  } else {
    static_cast<void>(gtrltprm.Erase(row));
  }
  return false;
}

std::string MakeDocumentSeries(int employee, int area, int store) {
  return FormatDocumentSeries(GetDocumentSeriesMask(), employee, area, store);
}

std::string GetDefaultDocumentSeries() {
  // Employee and area can be 0 because the default mask holds only the store letter.
  return FormatDocumentSeries(kDefaultSeriesMask, 0, 0, GetStoreNumber());
}

std::string GetRowDocumentSeries(const Table<FiscalDocRef>& signatures, int process) {
  // The look-up uses the invoice kind whatever the document's type; the process number tells the
  // records apart.
  const auto signature = signatures.FindByKey(FiscalDocKind::kInvoice, process);
  return signature ? CopyRowDocumentSeries(*signature) : GetDefaultDocumentSeries();
}

std::string CopyRowDocumentSeries(const FiscalDocRef& signature) {
  std::string_view series = signature.invoice_series;
  // The mark goes before the cut, so a marked series of five characters keeps them all: M12345
  // gives 12345.
  if (series.starts_with(kManualSeriesMark)) series.remove_prefix(1);
  return std::string(series.substr(0, std::min(series.size(), kSeriesLength)));
}

std::string GetDocumentSeriesOfDocument(int process) {
  return GetRowDocumentSeries(fdochash, process);
}
