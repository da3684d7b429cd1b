#pragma once

// What the financial-close module writes at the day-close export: the sales by sector and the
// day's financial rows in the tables of its export folder, which keep the last days, and the day
// files of the financial rows and the envelope log beside the other day files.

#include <string>

// The two tables of the export folder, by their paths: "vndsct.002" and "fechofin.002" with the
// store number.
std::string SectorSalesPath();
std::string ExportedFinancialClosePath();

// Within the open transaction, so that the tables are written with what empties the day.
[[nodiscard]] bool ExportSalesBySector();
