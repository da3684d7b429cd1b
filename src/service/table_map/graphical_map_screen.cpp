/*
 * Lets the user pick a table by touching a room's picture, and returns its number. The touch is
 * turned from pixels into the map's own scale with the rectangle that the last painting left in
 * `drawn`, and the nearest table in the area shown is taken. A strip of four buttons switches
 * areas, which changes the picture and repaints it. The last area is kept in this process, and the
 * last table picked is kept as a shared value for each employee, so the next opening starts in
 * that table's area.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/format.h"
#include "screen/display.h"
#include "screen/font.h"
#include "screen/picture_container.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"
#include "service/table_map/graphical_map.h"
#include "service/table_map/map_picture.h"
#include "service/tables/mesa.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kAreaButtons = 4;
constexpr CommandCode kPicture = 2;
constexpr CommandCode kPreviousAreas = 3;
constexpr CommandCode kNextAreas = 4;
constexpr CommandCode kButtonSelection = 5;
// An area button's code is its area number times 16 plus this kind: area 7 gives 113, where 113 &
// 15 is 1 and 113 / 16 is 7 again. The fixed codes 2 to 5 have other low bits, so they cannot be
// mistaken for an area.
constexpr CommandCode kAreaButtonKind = 1;

// The area shown last on this terminal.
int& LastShownArea() {
  static int area = 0;
  return area;
}

void DrawTableMarks(gtrl_bitmap& bitmap, PixelRect drawn, int map_area) {
  const int cell_w = CellWidth();
  const int cell_h = CellHeight();
  const int employee = CurrentEmployee();
  for (const MapPlace& place : AveragedTablePlaces(map_area)) {
    const Mesa* table = FindMesa(place.table);
    if (!TableAllowedOnMap(table, employee, -1)) continue;
    // The radii are those of a 640 x 480 screen, grown with the cells.
    const int radius = ScaleX(4);
    const std::string name = table->DisplayName(true);
    const std::string amount =
        table->is_open() && table->total() > 0 ? Format("%0.2f", table->total()) : std::string();
    // The label box reaches six cells right of the mark, or further when the name and the amount
    // need it, so that a cell always parts the two.
    const Font font(FontSize::kSmall);
    // With cells 10 wide and a radius of 6, a name of 40 and an amount of 35 need 11 + 40 + 10 +
    // 35 + 5 = 101, which replaces the usual 60.
    const int name_x = radius + cell_w / 2;
    const int right = amount.empty()
                          ? 6 * cell_w
                          : std::max(6 * cell_w, name_x + TextWidth(font, name) + cell_w +
                                                     TextWidth(font, amount) + cell_w / 2);
    // Three cells to the left of the table's point, so that the mark and its label together lie
    // about centred on it.
    int x = static_cast<int>(place.x * drawn.width / kMapScale) + drawn.x - 3 * cell_w;
    // The left limit is applied last, so a label too wide for the picture starts inside its left
    // edge and runs over the right one.
    x = std::max(std::min(x, drawn.x + drawn.width - right - 3), drawn.x + cell_w + 3);
    int y = static_cast<int>(place.y * drawn.height / kMapScale) + drawn.y;
    y = std::max(std::min(y, drawn.y + drawn.height - cell_h - 3), drawn.y + cell_h + 3);
    bitmap.ShadeRect({x - cell_w, y - cell_h, right + cell_w, 2 * cell_h}, -160);
    bitmap.FillEllipse({x - 1, y - 1}, radius, radius, Ink(172));
    bitmap.FillEllipse({x + 1, y + 1}, radius, radius, Ink(43));
    bitmap.FillEllipse({x, y}, radius, radius, Ink(table->StateColour()));
    bitmap.DrawText({x + name_x, y}, font, colour::kWhite, Align::kLeft, name);
    if (!amount.empty()) {
      bitmap.DrawTextShadow({x + right, y}, font, Align::kRight, amount, Ink(colour::kWhite));
    }
  }
}

}  // namespace

// Returns the table's number, -2 for the selection button, or 0 when the screen is left.
int GraphicalTableSelection() {
  const bool portrait = PortraitScreen();
  const int employee = CurrentEmployee();
  const std::string remembered = Format("UME%06d", employee);

  int shown_area = 0;
  const gtrl_bitmap* picture = nullptr;
  std::optional<PixelRect> drawn;
  PixelPoint touched;
  const auto show_area = [&](int area) {
    // An area that has no row gives 0 and no picture, and does not replace the last area shown.
    const auto row = gtrltmap.FindByKey(area);
    shown_area = row ? area : 0;
    picture = row ? TableMapPictures().Find(row->mapimg) : nullptr;
    if (shown_area != 0) LastShownArea() = shown_area;
  };
  const int last_table = GetSharedInt(remembered);
  const int area_of_last = last_table > 0 ? MapAreaOfTable(last_table) : 0;
  show_area(area_of_last != 0 ? area_of_last : LastShownArea());

  Window window(portrait ? CellRect{1, 0, 58, 69} : CellRect{4, 0, 71, 56},
                "Graphical table selection");
  window.Centre();
  PaintBox& map =
      window.Add<PaintBox>(portrait ? CellRect{0, 0, 58, 56} : CellRect{13, 0, 58, 56},
                           PaintBoxHandlers{.draw =
                                                [&](gtrl_bitmap& bitmap, PixelRect area) {
                                                  drawn.reset();
                                                  if (picture == nullptr) {
                                                    PaintEmptyMap(bitmap, area);
                                                    return;
                                                  }
                                                  drawn = PaintMapPicture(bitmap, area, *picture);
                                                  DrawTableMarks(bitmap, *drawn, shown_area);
                                                },
                                            .release = [&](PixelPoint point) { touched = point; }},
                           kPicture);

  std::vector<MapAreaRow> areas;
  for (const MapAreaRow& row : gtrltmap) areas.push_back(row);
  std::array<Botao*, kAreaButtons> area_buttons{};
  for (int index = 0; index < kAreaButtons; ++index) {
    const CellRect place =
        portrait ? CellRect{9 + 10 * index, 57, 10, 9} : CellRect{1, 6 + 9 * index, 10, 9};
    area_buttons[index] = &window.Add<Botao>(place, "", kNoCommand);
  }
  window.Add<Botao>(portrait ? CellRect{1, 57, 8, 5} : CellRect{1, 1, 10, 5}, "", kPreviousAreas,
                    ButtonFace{portrait ? Icon::kLeft : Icon::kUp});
  window.Add<Botao>(portrait ? CellRect{49, 57, 8, 5} : CellRect{1, 42, 10, 5}, "", kNextAreas,
                    ButtonFace{portrait ? Icon::kRight : Icon::kDown});
  window.Add<Botao>(portrait ? CellRect{49, 64, 8, 5} : CellRect{1, 49, 10, 6}, "Button\\Selection",
                    kButtonSelection);

  std::size_t first_area = 0;
  const auto place_area_buttons = [&] {
    for (int index = 0; index < kAreaButtons; ++index) {
      Botao& button = *area_buttons[index];
      const std::size_t at = first_area + index;
      const gtrl_bitmap* image =
          at < areas.size() ? TableMapPictures().Find(areas[at].mapimg) : nullptr;
      // An area without a picture keeps its place in the page but its button is hidden, as are the
      // buttons past the last area.
      button.SetVisible(image != nullptr);
      button.SetImage(image);
      button.SetCaption(at < areas.size() ? areas[at].areadesc : "");
      button.SetCode(at < areas.size()
                         ? static_cast<CommandCode>(areas[at].maparea) * 16 + kAreaButtonKind
                         : kNoCommand);
    }
  };
  place_area_buttons();

  // The callback holds a reference to the map box, so it is taken off again before this function
  // returns.
  SetTableChangedCallback([&map](int) { map.Invalidate(); });
  int picked = 0;
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested() && pressed == kNoCommand) break;
    if (pressed == kButtonSelection) {
      picked = -2;
      break;
    }
    if (pressed == kPreviousAreas) {
      first_area = first_area >= kAreaButtons ? first_area - kAreaButtons : 0;
      place_area_buttons();
    } else if (pressed == kNextAreas) {
      // Moves on only when a further page has an area: with 10 areas the pages start at 0, 4 and
      // 8, and 12 is refused.
      if (first_area + kAreaButtons < areas.size()) first_area += kAreaButtons;
      place_area_buttons();
    } else if (pressed == kPicture) {
      if (shown_area == 0 || !drawn || drawn->width <= 0 || drawn->height <= 0) continue;
      const PixelRect box = map.area();
      // The touch is relative to the box, so the box's origin is added and the picture's taken
      // off; a touch at half the picture's width gives half of kMapScale.
      const int x = (touched.x + box.x - drawn->x) * kMapScale / drawn->width;
      const int y = (touched.y + box.y - drawn->y) * kMapScale / drawn->height;
      const int table = NearestTableOnMap(x, y, shown_area);
      if (table > 0) {
        picked = table;
        break;
      }
    } else if (pressed > 0 && (pressed & 15) == kAreaButtonKind) {
      show_area(static_cast<int>(pressed / 16));
      map.Invalidate();
    }
  }
  SetTableChangedCallback(nullptr);
  window.hide();
  // Leaving with 0 or -2 keeps the table remembered before.
  if (picked > 0) SetSharedInt(remembered, picked, Broadcast::kYes);
  return picked;
}
