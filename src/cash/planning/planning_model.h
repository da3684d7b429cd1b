#pragma once

// The linear program of production planning: the planned products, the time slots around now,
// and the model text that the outside optimiser reads, line by line; and the grammar of the
// optimiser's answer, one line a variable.
//
// The optimiser parses the text, so every line is written character for character as it always
// was: two header lines ("-presolve", "NULL") go before the model, which declares no bounds, no
// integer variables and no row names, for an optimiser that takes every variable as non-negative.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/planning.h"

inline constexpr int kRealView = 0;
inline constexpr int kTheoreticalView = 1;

// Boundaries t[0] < ... < t[N]; slot i runs from t[i] to t[i + 1], and t[current] is now.
struct TimeSlots {
  std::vector<Seconds> t;
  int current = 0;

  int count() const { return static_cast<int>(t.size()) - 1; }  // N
  Seconds Length(int slot) const { return t[slot + 1] - t[slot]; }
  // The slot whose start is the last boundary at or before the time; 0 before the first.
  int SlotOf(Seconds time) const;
  // The first slot that starts at or after the time; N when none does.
  int FirstSlotAtOrAfter(Seconds time) const;
};

// 45 s near now, each further slot 15 % of its distance from now longer, back to the view's first
// event and forward beyond twice the longest shelf life and ten minutes.
TimeSlots BuildTimeSlots(Seconds now, int view);
// The slots of the last model, which its answer refers to.
const TimeSlots& ModelSlots();

// The products made ahead of demand: not deleted, with a resource of their own, and not composed
// of others; by code.
std::vector<int> PlannedProducts();
bool IsPlannedProduct(int product);
// Sold to customers, or a part of an unplanned composed product that is. A chain that leads back
// to itself counts each product once on its path.
bool HasCustomerDemand(int product);
// The waste cost of the product and of everything it is made of.
double FullWasteCost(int product);
// The seconds that making one unit takes on the time resources.
int GetProductionTime(int product);
// Makes it the seconds of the first time resource, which is made when there is none, and the
// product's use of every other resource 0.
void SetProductionTime(int product, int seconds);

// Appends the model's lines, each without its end of line.
void BuildPlanningModel(std::vector<std::string>& lines, Seconds now, int view);

// What one optimisation run reads from the answer.
struct OptimisationRun {
  int view = kRealView;
  Seconds now = 0;
  // Orders of every slot, in thousandths of a unit.
  std::vector<ProductionEventRow> orders;
  std::vector<ProductionEventRow> new_events;
  int event_counter = 0;  // The id of the last new event.
};

// Reads the answer's line that starts at `position`. The start of the next line, or nothing when
// reading stops: at an "infeasible" or "unbounded" line, which is told, or when no whole line is
// left.
std::optional<std::size_t> ParseOptimiserReplyLine(OptimisationRun& run, std::string_view reply,
                                                   std::size_t position);
