#pragma once

// The shop's code lists, each of a four-letter type, in the parameter table: price types, sizes,
// units, tax rates, zones, printing zones, groups and their matrices, attributes and the rest.
// The editors read and write the table's working view; while no edit session is open that is the
// live table.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tabledb/dictionary/params.h"

namespace param {
inline constexpr std::string_view kPriceType = "TPRC";
inline constexpr std::string_view kSize = "SIZE";
inline constexpr std::string_view kClientQuality = "QCLI";
inline constexpr std::string_view kClientDiscountGroup = "GDSC";
inline constexpr std::string_view kProductDiscountGroup = "GDSA";
inline constexpr std::string_view kDiscountMatrix = "GDSM";
inline constexpr std::string_view kEmployeeComissionGroup = "GCOE";
inline constexpr std::string_view kProductComissionGroup = "GCOA";
inline constexpr std::string_view kComissionMatrix = "GCOM";
inline constexpr std::string_view kStandardComission = "CMFX";
inline constexpr std::string_view kAccessLevel = "NACS";
inline constexpr std::string_view kUnit = "UNID";
inline constexpr std::string_view kFaceValue = "FCVL";
inline constexpr std::string_view kTaxRate = "TIVA";
inline constexpr std::string_view kTaxExemption = "MIVA";
inline constexpr std::string_view kZone = "ZONA";
inline constexpr std::string_view kAttribute = "ATRD";
inline constexpr std::string_view kMealName = "CREF";
inline constexpr std::string_view kPrintingZone = "ZIMP";
inline constexpr std::string_view kMacro = "MACR";
inline constexpr std::string_view kFastPage = "PAGR";
inline constexpr std::string_view kDocumentSeriesMask = "DSMK";
}  // namespace param

// What an entry's description and short text keep.
inline constexpr std::size_t kParamDescriptionLength = 20;
inline constexpr std::size_t kParamTextLength = 4;

// The type of the values of attribute 1 to 3: "ATR1" to "ATR3".
std::string AttributeValueType(int attribute);

// The code of an entry as its type writes it: "%d", but printing zones right-aligned in two
// characters and address zones in three.
std::string ParamCode(std::string_view type, int code);

// The row by type and code. For printing and address zones the padded code is looked up first,
// then the plain one, so that rows written either way are found.
std::optional<ParamRow> FindParamRow(std::string_view type, int code);
std::optional<ParamRow> FindParamRow(std::string_view type, std::string_view code);

// The rate of a tax code: the value of its "TIVA" row, if there is one.
std::optional<double> FindTaxRate(int code);
// The first "TIVA" row, in code order, whose value is the rate.
std::optional<ParamRow> FindTaxRateRow(double rate);

// The n-th row of the type, from 0, in key order; the type is compared on its first four
// characters without regard to case.
std::optional<ParamRow> FindParamRowByType(std::string_view type, int n);
// The place among the rows of the type of the first whose code begins with `code`, ignoring case;
// -1 when none does.
int FindParamRowIndex(std::string_view type, std::string_view code);

// The code of a cell of a discount or commission matrix: the row's code, then the column's as one
// character, its digit up to 9 and above that the character 58 + the code.
std::string FormatMatrixCellCode(int row_code, int column_code);

// The name of meal `index` + 1, or "Meal %d" when it has none.
std::string GetMealName(int index);

// The address zone, by its padded code first.
std::optional<ParamRow> FindZoneParam(int zone);
