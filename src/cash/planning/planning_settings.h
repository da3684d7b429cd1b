#pragma once

// The configuration keys of production planning, global rows of the configuration table, and the
// chart look that every planning chart gives its series.

#include <string>
#include <string_view>

class tabela;
class Chart;

inline constexpr std::string_view kPlanningActiveKey = "PPWORK";
inline constexpr std::string_view kStockCostKey = "PPSCPP";
inline constexpr std::string_view kWaitCostKey = "PPWCPP";
inline constexpr std::string_view kBufferTableKey = "PPBUFT";
inline constexpr std::string_view kPlanningEmployeeKey = "PPEMPL";
inline constexpr std::string_view kOptimiserAddressKey = "PPNETA";
inline constexpr std::string_view kOptimiserPortKey = "PPNETP";
inline constexpr std::string_view kPredictionDaysKey = "PPDAYS";
inline constexpr std::string_view kDemandMultiplierKey = "PPMULF";

inline constexpr double kDefaultStockCost = 0.01;
inline constexpr double kDefaultWaitCost = 0.05;
inline constexpr std::string_view kDefaultOptimiserAddress = "127.0.0.1";
inline constexpr int kDefaultOptimiserPort = 31703;

// The key's text read as a number; a missing row, a text that is no number or a negative number
// gives the fallback.
double GetConfigNumber(std::string_view key, double fallback);
// The key's text, or the fallback when the row is missing.
std::string GetConfigTextOr(std::string_view key, std::string_view fallback);
// Writes the key's row with the text; true also when it held that text already.
bool SetPlanningKey(std::string_view key, std::string_view text);
// The employee under whose name planning lines and tickets are made.
int PlanningEmployee();
