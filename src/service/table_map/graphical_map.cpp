/*
 * Answers questions about the taught points of the table map: which table lies nearest to a spot,
 * where tables are drawn and on which area a table appears. NearestTableOnMap searches the points
 * itself and asks TableAllowedOnMap about the winner, while the other two lookups run queries over
 * the same points.
 */
#include "service/table_map/graphical_map.h"

#include <limits>

#include "core/ini.h"
#include "core/set.h"
#include "service/table_choice.h"
#include "service/tables/mesa.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/query/run_query.h"

bool TableAllowedOnMap(const Mesa* table, int employee_code, int table_number) {
  if (!gtrlmemp.ExistsByKey(employee_code)) return false;
  // A given number replaces the pointer passed in; -1 keeps the pointer.
  if (table_number != -1) table = FindMesa(table_number);
  if (table == nullptr || !table->EmployeeMayAccess(employee_code)) return false;
  if (TerminalTableSet().Contains(table->number()) &&
      EmployeeTableSet(employee_code).Contains(table->number())) {
    return true;
  }
  return table->is_open() && table->opening.opening_emp == CurrentEmployee();
}

int NearestTableOnMap(int x, int y, int map_area) {
  int nearest = kNoTableOnMap;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (const MapPointRow& point : gtrltpoints.RowsWithKey(map_area)) {
    const std::int64_t dx = point.pointx - x;
    const std::int64_t dy = point.pointy - y;
    // Squared distances order the same as real ones, so no root is needed: offsets 30 and 40 give
    // 2500.
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      nearest = point.tablecodigo;
    }
  }
  // Only the nearest table is checked; a refused one does not give way to the next nearest.
  if (nearest != kNoTableOnMap && !TableAllowedOnMap(nullptr, CurrentEmployee(), nearest)) {
    return kTableNotAllowed;
  }
  return nearest;
}

std::vector<MapPlace> AveragedTablePlaces(int map_area) {
  Ini parameters;
  parameters.SetInt("sel_area", map_area);
  const QueryResult result = RunQuery(
      "Group(Select(Filter(gtrltpoints,maparea,=,sel_area),tablecodigo,pointx,pointy),GROUP,"
      "AVERAGE,AVERAGE)",
      &parameters);
  std::vector<MapPlace> places;
  for (int index = 0; index < result->size(); ++index) {
    const RowView row = result->GetRowAt(index);
    places.push_back({static_cast<int>(row.Int(0)), row.Double(1), row.Double(2)});
  }
  return places;
}

int MapAreaOfTable(int table_number) {
  Ini parameters;
  parameters.SetInt("last_table", table_number);
  const QueryResult result = RunQuery(
      "Select(Filter(gtrltpoints,tablecodigo,=,last_table),tablecodigo,maparea)", &parameters);
  // If the table was taught on several areas, the first row found decides.
  return result->empty() ? 0 : static_cast<int>(result->GetRowAt(0).Int(1));
}
