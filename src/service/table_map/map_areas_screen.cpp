/*
 * Maintains the rooms of the table map and the points that tell where each table stands on a
 * room's picture. EditTableMapAreas adds and deletes areas and gives them a picture, and hands the
 * selected one to LearnTablePoints, which gathers touches in pixels and stores them for a table in
 * units of kMapScale. The picture choice has to be written to the area's row before the learning
 * screen opens, since that screen reads it from there. Both work inside an EditSession over the
 * areas and the points and commit it when they are left.
 */
#include <array>
#include <vector>

#include "core/text.h"
#include "screen/display.h"
#include "screen/message_dialog.h"
#include "screen/picture_container.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"
#include "service/table_map/graphical_map.h"
#include "service/table_map/map_picture.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

constexpr std::string_view kNoPicture = "(None)";
constexpr std::size_t kPendingPoints = 10;

// The smaller disc over the white one leaves a white ring that sets the point off from the
// picture.
void DrawPoint(gtrl_bitmap& bitmap, PixelPoint centre, Colour fill) {
  // The radii are those of a 640 x 480 screen, grown with the cells.
  bitmap.FillEllipse(centre, ScaleX(4), ScaleX(4), Ink(colour::kWhite));
  bitmap.FillEllipse(centre, ScaleX(3), ScaleX(3), Ink(fill));
}

void FillAreaList(Lista& list) {
  list.Clear();
  // The area's number travels as the item's code, so sorting by name does not lose it.
  for (const MapAreaRow& row : gtrltmap) list.AddItem(row.areadesc, row.maparea);
  list.SortByText();
}

}  // namespace

// Gives a new area number and the trimmed name, or -1 when cancelled or when no key can be had. It
// inserts nothing; the caller does.
int NewMapAreaDialog(std::string* name) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kName = 3 };
  Window window({20, 18, 40, 13}, "New area");
  TextBox& box = window.Add<TextBox>(CellSpan{1, 1, 27}, "Name",
                                     TextBoxOptions{.code = kName, .max_length = 60});
  StandardButtons buttons(window, {29, 0}, kOk, kCancel);
  if (name != nullptr) name->clear();
  for (;;) {
    // Taken anew on each pass; kName has no branch below, so a name event does no more than bring
    // the loop back here.
    buttons.ok.SetEnabled(!StrIsBlank(box.text()));
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kOk && !StrIsBlank(box.text())) break;
    if (pressed == kCancel || (pressed == kNoCommand && ExitRequested())) {
      // The exit request has done its work here; left standing, it would also end the loop of the
      // screen that opened the dialog.
      ClearEscape();
      return -1;
    }
  }
  if (name != nullptr) *name = StrTrim(box.text());
  return gtrltmap.NewKey().value_or(-1);
}

void EditTableMapAreas() {
  enum Command : CommandCode { kAreas = 1, kImages = 2, kNew = 4, kDelete = 5, kTraining = 6 };
  EditSession edit(gtrltmap, gtrltpoints);
  Window window({4, 6, 57, 34}, "Edit Areas");
  Lista& areas = window.Add<Lista>(CellRect{1, 1, 20, 26}, "Areas\aTablemap", kAreas);
  TextBox& name =
      window.Add<TextBox>(CellSpan{22, 1, 34}, "Name", TextBoxOptions{.editable = false});
  Lista& images = window.Add<Lista>(CellRect{22, 8, 16, 19}, "Available Images", kImages);
  Botao& preview = window.Add<Botao>(CellRect{39, 9, 17, 18}, "", kNoCommand);
  preview.Disable();
  window.Add<Botao>(CellRect{1, 28, 12, 5}, "New", kNew, ButtonFace{Icon::kNew});
  window.Add<Botao>(CellRect{14, 28, 12, 5}, "Delete", kDelete, ButtonFace{Icon::kDelete});
  Botao& training = window.Add<Botao>(CellRect{44, 28, 12, 5}, "Training", kTraining);

  images.AddItem(kNoPicture, 0);
  int index = 0;
  for (const TPicContainer::Entry& entry : TableMapPictures().entries()) {
    // Pictures count from 1, because code 0 marks the entry for no picture, which chosen_image
    // turns into an empty name.
    images.AddItem(entry.name, ++index);
  }
  FillAreaList(areas);

  const auto chosen_image = [&]() -> std::string {
    const ListItem* item = images.SelectedItem();
    return item == nullptr || item->code == 0 ? "" : item->text;
  };
  const auto store_image = [&] {
    if (areas.empty()) return;
    auto row = gtrltmap.FindByKey(static_cast<int>(areas.SelectedCode()));
    if (!row) return;
    row->mapimg = chosen_image();
    gtrltmap.Update(*row);
  };
  const auto show_area = [&] {
    const auto row =
        areas.empty() ? std::nullopt : gtrltmap.FindByKey(static_cast<int>(areas.SelectedCode()));
    name.SetText(row ? row->areadesc : "");
    // An area whose picture is blank or not in the list shows the entry for none.
    if (!row || !images.SelectByText(row->mapimg) || StrIsBlank(row->mapimg)) images.SelectIndex(0);
  };
  show_area();

  for (;;) {
    const std::string image = chosen_image();
    preview.SetImage(image.empty() ? nullptr : TableMapPictures().Find(image));
    training.SetEnabled(!areas.empty() && !image.empty());
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kNoCommand && ExitRequested()) break;
    switch (pressed) {
      case kAreas: show_area(); break;
      case kImages: store_image(); break;
      case kNew: {
        std::string typed;
        const int number = NewMapAreaDialog(&typed);
        if (number < 0) break;
        gtrltmap.Insert({.maparea = number, .areadesc = typed});
        FillAreaList(areas);
        // Sorting may have put the new area anywhere, so it is found by its number.
        areas.SelectCode(number);
        show_area();
        break;
      }
      case kDelete:
        if (areas.empty() || !AskConfirmation("Please confirm record deletion")) break;
        // Points go with their area. Both deletions read the number from the list, so it is
        // refilled only afterwards.
        gtrltpoints.EraseByKey(static_cast<int>(areas.SelectedCode()));
        gtrltmap.EraseByKey(static_cast<int>(areas.SelectedCode()));
        FillAreaList(areas);
        show_area();
        break;
      case kTraining:
        store_image();
        LearnTablePoints(static_cast<int>(areas.SelectedCode()));
        break;
      default: break;
    }
  }
  store_image();
  ClearEscape();
  edit.Commit();
}

// Touches wait in `pending`, in pixels from the picture's corner, until Apply makes them the
// points of the selected table.
void LearnTablePoints(int map_area) {
  enum Command : CommandCode { kTables = 1, kPicture = 2, kApply = 3, kClear = 4, kDeleteArea = 5 };
  const bool portrait = PortraitScreen();
  const auto area = gtrltmap.FindByKey(map_area);
  const gtrl_bitmap* picture = area ? TableMapPictures().Find(area->mapimg) : nullptr;
  EditSession edit(gtrltmap, gtrltpoints);

  std::vector<PixelPoint> pending;
  std::size_t next_pending = 0;
  std::optional<PixelRect> drawn;
  PixelPoint touched;
  // The draw handler needs the selection but is made before the list exists, so it reaches the
  // list through this pointer and takes table 0 until it is set.
  Lista* tables = nullptr;
  const auto selected_table = [&] {
    return tables == nullptr || tables->empty() ? 0 : static_cast<int>(tables->SelectedCode() / 16);
  };

  Window window(
      portrait ? CellRect{1, 0, 58, 69} : CellRect{4, 0, 71, 56},
      portrait ? "Graphical Table Selection - Learn" : "Graphical table selection - learning");
  window.Centre();
  PaintBox& map = window.Add<PaintBox>(
      portrait ? CellRect{0, 0, 58, 56} : CellRect{13, 0, 58, 56},
      PaintBoxHandlers{.draw =
                           [&](gtrl_bitmap& bitmap, PixelRect box) {
                             drawn.reset();
                             if (picture == nullptr) return PaintEmptyMap(bitmap, box);
                             drawn = PaintMapPicture(bitmap, box, *picture);
                             for (const MapPointRow& point :
                                  gtrltpoints.RowsWithKey(map_area, selected_table())) {
                               DrawPoint(bitmap,
                                         {drawn->x + point.pointx * drawn->width / kMapScale,
                                          drawn->y + point.pointy * drawn->height / kMapScale},
                                         30);
                             }
                             for (const PixelPoint point : pending) {
                               DrawPoint(bitmap, {drawn->x + point.x, drawn->y + point.y}, 180);
                             }
                           },
                       .release = [&](PixelPoint point) { touched = point; }},
      kPicture);
  tables = &window.Add<Lista>(portrait ? CellRect{1, 56, 28, 13} : CellRect{1, 1, 12, 30},
                              "Tables\achair", kTables);
  window.Add<Botao>(portrait ? CellRect{30, 56, 11, 6} : CellRect{2, 33, 10, 6}, "Apply", kApply);
  window.Add<Botao>(portrait ? CellRect{30, 63, 11, 6} : CellRect{2, 40, 10, 6}, "Clear\\points",
                    kClear);
  window.Add<Botao>(portrait ? CellRect{42, 56, 11, 6} : CellRect{2, 48, 10, 6}, "Delete\\Area",
                    kDeleteArea);
  ForEachMesa([&](Mesa& table) {
    if (!table.self_consumption) {
      // Table 12 gets code 193, and selected_table divides by 16 to get 12 back.
      tables->AddItem(table.DisplayName(true), static_cast<CommandCode>(table.number()) * 16 + 1);
    }
  });

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kNoCommand && ExitRequested()) break;
    switch (pressed) {
      case kTables: map.Invalidate(); break;
      case kPicture: {
        if (!drawn) break;
        const PixelRect box = map.area();
        const PixelPoint point{touched.x + box.x - drawn->x, touched.y + box.y - drawn->y};
        if (pending.size() < kPendingPoints) {
          pending.push_back(point);
        } else {
          // Once ten points wait, the oldest gives way: the 11th touch takes slot 0, the 12th slot
          // 1, and after slot 9 it starts again at 0.
          pending[next_pending] = point;
          next_pending = (next_pending + 1) % kPendingPoints;
        }
        map.Invalidate();
        break;
      }
      case kApply: {
        const int table = selected_table();
        if (table == 0 || !drawn || drawn->width <= 0 || drawn->height <= 0) break;
        // The new points replace the table's old ones in this area, so Apply with none pending
        // leaves the table without points.
        gtrltpoints.EraseByKey(map_area, table);
        for (const PixelPoint point : pending) {
          // On a picture 400 wide, a touch at 100 is stored as a quarter of kMapScale, so the
          // point holds at another size of the box.
          gtrltpoints.InsertOrUpdate({.maparea = map_area,
                                      .tablecodigo = table,
                                      .pointx = point.x * kMapScale / drawn->width,
                                      .pointy = point.y * kMapScale / drawn->height});
        }
        pending.clear();
        next_pending = 0;
        map.Invalidate();
        break;
      }
      case kClear:
        pending.clear();
        next_pending = 0;
        map.Invalidate();
        break;
      case kDeleteArea:
        if (AskConfirmation("Please confirm the deletion of the data about the selected area.")) {
          // Clears the points of all tables in the area; the area's row and the pending touches
          // stay.
          gtrltpoints.EraseByKey(map_area);
          map.Invalidate();
        }
        break;
      default: break;
    }
  }
  ClearEscape();
  edit.Commit();
}
