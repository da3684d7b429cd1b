/*
 * Reads and writes the planning's settings as text rows of the configuration, falling back to a
 * default when a row is missing or does not parse as a number.
 */
#include "cash/planning/planning_settings.h"

#include <cstdio>
#include <optional>

#include "printing/production_planning.h"
#include "tabledb/config_keys.h"

double GetConfigNumber(std::string_view key, double fallback) {
  const std::optional<std::string> text = FindConfigText(key);
  if (!text) return fallback;
  double value = 0;
  // The negated comparison also refuses NaN, which %lf accepts and a test for value < 0 would let
  // through.
  if (std::sscanf(text->c_str(), "%lf", &value) != 1 || !(value >= 0)) return fallback;
  return value;
}

std::string GetConfigTextOr(std::string_view key, std::string_view fallback) {
  return FindConfigText(key).value_or(std::string(fallback));
}

bool SetPlanningKey(std::string_view key, std::string_view text) {
  // A missing row differs even from an empty text, so it is still written.
  return FindConfigText(key) == text || SetConfigText(key, text);
}

int PlanningEmployee() {
  const std::string text = GetConfigTextOr(kPlanningEmployeeKey, "1");
  int employee = 1;
  if (std::sscanf(text.c_str(), "%d", &employee) != 1) employee = 1;
  return employee;
}

bool IsProductionPlanningActive() {
  const std::string text = GetConfigTextOr(kPlanningActiveKey, "0");
  int value = 0;
  return std::sscanf(text.c_str(), "%d", &value) == 1 && value == 1;
}
