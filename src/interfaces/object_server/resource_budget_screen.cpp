// What the resources of all connections hold together: the pixels of their bitmaps and the bytes
// of their other contents, each held below its bound. A request is counted before it allocates,
// and the resources that it touched are measured again after it, so that whatever shrinks or goes
// gives its share back.

#include <cstdint>

#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "printing/print_job.h"
#include "screen/bitmap.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "screen/window.h"
#include "tabledb/schema.h"
#include "tabledb/tabela.h"

namespace {

using namespace object_type;

// What one list item, grid cell, table row or call costs besides its text.
constexpr std::int64_t kEntryCost = 64;

struct Held {
  std::int64_t pixels = 0;
  std::int64_t content = 0;
};

Held& held() {
  static Held totals;
  return totals;
}

std::int64_t TreeBytes(const SMLnode& node) {
  std::int64_t bytes = kEntryCost + static_cast<std::int64_t>(node.name().size());
  if (!node.is_element()) return bytes + static_cast<std::int64_t>(node.Text().size());
  for (const SMLnode& child : node) bytes += TreeBytes(child);
  return bytes;
}

std::int64_t ListBytes(const Lista& list) {
  std::int64_t bytes = 0;
  for (int i = 0; i < list.size(); ++i) {
    bytes += static_cast<std::int64_t>(sizeof(ListItem) + list.ItemAt(i)->text.size());
  }
  return bytes;
}

std::int64_t GridBytes(const Grid& grid) {
  std::int64_t bytes = 0;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      bytes += static_cast<std::int64_t>(sizeof(GridCell) + grid.Cell(row, column).text.size());
    }
  }
  return bytes;
}

std::int64_t WidgetBytes(int type, const Grob& widget) {
  const auto caption = static_cast<std::int64_t>(widget.caption().size());
  switch (type) {
    case kListBox: return caption + ListBytes(static_cast<const Lista&>(widget));
    case kMemo:
      return caption + static_cast<std::int64_t>(static_cast<const Memo&>(widget).text().size());
    case kEdit:
      return caption + static_cast<std::int64_t>(static_cast<const TextBox&>(widget).text().size());
    case kGrid: return caption + GridBytes(static_cast<const Grid&>(widget));
    default: return caption;
  }
}

std::int64_t TableBytes(const tabela& table) {
  return std::int64_t{table.size()} *
         (kEntryCost + static_cast<std::int64_t>(table.schema()->record_size()));
}

std::int64_t ContentOf(const WServerResource& resource) {
  if (resource.widget) return WidgetBytes(resource.type, *resource.widget);
  if (resource.print_job) return static_cast<std::int64_t>(resource.print_job->SerializedSize());
  if (resource.table) return TableBytes(*resource.table);
  if (resource.window) return static_cast<std::int64_t>(resource.window->title().size());
  return 0;
}

std::int64_t PixelsOf(const WServerResource& resource) {
  if (!resource.bitmap) return 0;
  return std::int64_t{resource.bitmap->width()} * resource.bitmap->height();
}

// The methods that copy whole resources into another: what they may add is what they copy.
bool CopiesResources(int code) {
  return (code >= kTableCopyTo && code <= kTableApplyChanges) || code == kTableAddToListBox ||
         code == kTableAddToListBoxWithColor || code == kPrintJobCopyFrom ||
         code == kListBoxAddFrom;
}

// Drawing on a bitmap, finding, selecting and deleting keep nothing of what the call carries.
bool KeepsWhatItCarries(const WServerResource& resource, int code) {
  return !resource.bitmap && code != kTableDeleteRecord && code != kTableFetchKey &&
         code != kListBoxSetSelectedName;
}

}  // namespace

bool PixelsFit(const WServerResource& bitmap, std::int64_t width, std::int64_t height) {
  return held().pixels - bitmap.pixels + width * height <= kWServerMostPixels;
}

bool ContentFits(const WServerResource& resource, std::int64_t content) {
  return held().content - resource.content + content <= kWServerMostContent;
}

bool TableFits(const WServerResource& resource, const tabela& table) {
  return ContentFits(resource, TableBytes(table));
}

bool CallFits(const MethodCall& call) {
  if (call.resource == nullptr) return true;
  const MethodParameters& p = call.parameters;
  std::int64_t added = 0;
  if (KeepsWhatItCarries(*call.resource, call.method.code)) {
    for (int i = 0; i < p.text_count; ++i) added += static_cast<std::int64_t>(p.texts[i].size());
    for (int i = 0; i < p.blob_count; ++i) added += static_cast<std::int64_t>(p.blobs[i].size());
    for (int i = 0; i < p.tree_count; ++i) added += TreeBytes(*p.trees[i]);
  }
  if (CopiesResources(call.method.code)) {
    added += call.resource->content;
    for (int i = 0; i < p.resource_count; ++i) {
      if (p.resources[i] != nullptr) added += p.resources[i]->content;
    }
  }
  if (added == 0) return true;
  return held().content + kEntryCost + added <= kWServerMostContent;
}

void MeasureResource(WServerResource& resource) {
  const std::int64_t pixels = PixelsOf(resource);
  const std::int64_t content = ContentOf(resource);
  held().pixels += pixels - resource.pixels;
  held().content += content - resource.content;
  resource.pixels = pixels;
  resource.content = content;
}

void MeasureCall(const MethodCall& call) {
  // A call may have deleted what it named.
  if (ResourceExists(call.resource)) MeasureResource(*call.resource);
  for (int i = 0; i < call.parameters.resource_count; ++i) {
    WServerResource* named = call.parameters.resources[i];
    if (named != call.resource && ResourceExists(named)) MeasureResource(*named);
  }
}

void ReleaseResource(WServerResource& resource) {
  held().pixels -= resource.pixels;
  held().content -= resource.content;
  resource.pixels = 0;
  resource.content = 0;
}

std::int64_t WServerPixelsHeld() { return held().pixels; }
std::int64_t WServerContentHeld() { return held().content; }
