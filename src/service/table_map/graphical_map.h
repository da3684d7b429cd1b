#pragma once

// The graphical table map: pictures of the rooms, on which each table has been taught one or more
// points, in ten-thousandths of the picture's drawn width and height.

#include <string>
#include <vector>

struct Mesa;

inline constexpr int kMapScale = 10000;
// NearestTableOnMap when the area has no points, and when the nearest table is not allowed.
inline constexpr int kNoTableOnMap = -1;
inline constexpr int kTableNotAllowed = -2;

// The employee may pick the table on the map: both exist, the employee may work on the table,
// and it lies in this terminal's LIMMES and the employee's tables, or is open and was opened by
// the terminal's current employee. The table is `table`, or the one of `table_number` when given.
bool TableAllowedOnMap(const Mesa* table, int employee_code, int table_number);

// The table whose taught point of the area is nearest to (x, y); the first point found wins a tie.
int NearestTableOnMap(int x, int y, int map_area);

// Where a table is drawn: the average of its taught points of the area.
struct MapPlace {
  int table = 0;
  double x = 0;
  double y = 0;
};
std::vector<MapPlace> AveragedTablePlaces(int map_area);

// The map area on which the table has been taught; 0 for none.
int MapAreaOfTable(int table_number);

// The selection screen. The table picked; -2 when the employee asked for the number grid; 0 when
// nothing was picked.
int GraphicalTableSelection();

// The "Edit Areas" screen of the map areas, and the teaching screen of one area.
void EditTableMapAreas();
// The new area's number, or -1 on "Cancel" (the name then empty).
int NewMapAreaDialog(std::string* name);
void LearnTablePoints(int map_area);
