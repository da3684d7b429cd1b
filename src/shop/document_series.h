#pragma once

// The series of a fiscal document: at most 5 characters that, with the type and number, name it
// ("FT 002/1234"). By default it is the store number in three digits. A shop may set a mask once,
// for good, that builds each new document's series from runs of equal characters: a capital
// letter or a digit stands for itself, and the letters y, e, a and s for the year of the business
// date, the employee, the area and the store, each as wide as its run ("yyss" gives 2702 for store
// 2 in 2027). The mask is the parameter row of type DSMK with the empty code.

#include <string>
#include <string_view>
#include <vector>

#include "tabledb/dictionary/documents.h"

inline constexpr std::size_t kSeriesLength = 5;
inline constexpr std::string_view kDefaultSeriesMask = "sss";

// The formatters of the fields: each writes its own value as `width` digits.
std::string FormatSeriesYear(int width, int employee, int area, int store);
std::string FormatSeriesEmployee(int width, int employee, int area, int store);
std::string FormatSeriesArea(int width, int employee, int area, int store);
std::string FormatSeriesStore(int width, int employee, int area, int store);

// A letter of the mask that stands for a value.
struct SeriesMaskField {
  char letter = 0;
  std::string_view label;  // Translated when shown.
  std::string (*format)(int width, int employee, int area, int store) = nullptr;
};
// y, e, a and s, in the order of the dialog's list.
const std::vector<SeriesMaskField>& SeriesMaskFields();
// The empty field for any other character.
SeriesMaskField FindSeriesMaskChar(char character);
bool IsSeriesMaskFieldChar(char character);

// Every character a capital letter, a digit or a field letter; the empty mask passes.
bool IsValidSeriesMask(std::string_view mask);
// What the dialog may save: valid, not empty, and not beginning with the letter M, which the
// signature records of manual documents put before their series: a series M002 would be read back
// as 002 and be numbered with the manual documents' own.
bool IsAcceptableSeriesMask(std::string_view mask);

// The field as `width` digits, zero-padded, keeping the last ones: store 1234 in "sss" is 234.
std::string FormatSeriesDigits(int width, int value);
// `count` times the character.
std::string FillSeriesRun(char character, int count);
// The mask with the field's letter appended `count` times, never beyond 5 characters.
std::string AppendSeriesRun(const SeriesMaskField& field, int count, std::string_view mask);

// The series that the mask gives; the first 5 characters count, and any character that is neither
// literal nor field writes nothing.
std::string FormatDocumentSeries(std::string_view mask, int employee, int area, int store);

bool IsDocumentSeriesMaskSet();
// The mask, or "sss" when none is set.
std::string GetDocumentSeriesMask();
// Stores the mask, cut to 5 characters, as a fresh row, and saves it for every terminal.
[[nodiscard]] bool SetDocumentSeriesMask(std::string_view mask);

// The series of a new document.
std::string MakeDocumentSeries(int employee, int area, int store);
// The store number's last three digits: 002 for store 2.
std::string GetDefaultDocumentSeries();

// The series of a written document, from its signature record in that table (today's or a past
// day's); the default series when the record is missing.
std::string GetRowDocumentSeries(const Table<FiscalDocRef>& signatures, int process);
// Without the M that marks a manual document's series.
std::string CopyRowDocumentSeries(const FiscalDocRef& signature);
std::string GetDocumentSeriesOfDocument(int process);
