// The resources that connections create: numbered per connection, owned by the server's list, and
// unlinked from whatever still refers to them when they go.

#include <list>
#include <memory>

#include "interfaces/object_server/connection.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "printing/print_job.h"
#include "screen/bitmap.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"
#include "tabledb/tabela.h"

namespace {

using namespace object_type;

std::list<std::unique_ptr<WServerResource>>& resources() {
  static std::list<std::unique_ptr<WServerResource>> list;
  return list;
}

// Whatever refers to the object of this resource forgets it.
void Unlink(WServerResource& gone) {
  for (const auto& held : resources()) {
    WServerResource& other = *held;
    if (&other == &gone) continue;
    if (other.shown_bitmap == &gone) {
      other.shown_bitmap = nullptr;
      if (other.widget) other.widget->Invalidate();
    }
    if (gone.bitmap && other.type == kButton && other.widget) {
      auto& button = static_cast<Botao&>(*other.widget);
      if (button.image() == gone.bitmap.get()) button.SetImage(nullptr);
    }
    if (SMLPC_WindowData* data = other.window_data.get()) {
      if (data->linked_edit == &gone) {
        data->linked_edit = nullptr;
        data->card_mask = 0;
      }
      if (data->control_list == &gone) {
        data->control_list = nullptr;
        other.window->SetQuickSelect(nullptr);
      }
    }
  }
}

void DestroyObject(WServerResource& resource) {
  Unlink(resource);
  resource.widget.reset();
  resource.bitmap.reset();
  resource.print_job.reset();
  resource.table.reset();
  if (resource.window) {
    resource.window_data.reset();
    resource.window.reset();
    ReleaseScreenUpdates();
  }
}

}  // namespace

WServerResource::WServerResource() = default;
WServerResource::~WServerResource() = default;

std::unique_ptr<Grob> MakeUnattachedWidget(int type) {
  switch (type) {
    case kButton: return std::make_unique<Botao>(nullptr, CellRect{}, "", kNoCommand);
    case kLabel: return std::make_unique<Texto>(nullptr, CellPoint{}, "");
    case kListBox: return std::make_unique<Lista>(nullptr, CellRect{});
    case kEdit: return std::make_unique<TextBox>(nullptr, CellSpan{}, "");
    case kBar: return std::make_unique<Bar>(nullptr, CellSpan{}, "");
    case kCheckBox: return std::make_unique<CheckBox>(nullptr, CellSpan{}, "");
    case kColorBox: return std::make_unique<ColorBox>(nullptr, CellPoint{}, 0);
    case kBevel: return std::make_unique<Relevo>(nullptr, CellRect{});
    case kMemo: return std::make_unique<Memo>(nullptr, CellRect{});
    case kPaintBox: return std::make_unique<PaintBox>(nullptr, CellRect{}, PaintBoxHandlers{});
    case kGrid: return std::make_unique<Grid>(nullptr, CellRect{});
    default: return nullptr;
  }
}

void ReplaceWidget(WServerResource& resource, std::unique_ptr<Grob> widget) {
  for (const auto& held : resources()) {
    SMLPC_WindowData* data = held->window_data.get();
    if (data && data->control_list == &resource) {
      held->window->SetQuickSelect(static_cast<Lista*>(widget.get()));
    }
  }
  resource.widget = std::move(widget);
}

WServerResource* CreateResource(int type, WServerClient& client, std::uint16_t persistence_id,
                                int id) {
  auto resource = std::make_unique<WServerResource>();
  resource->type = type;
  switch (type) {
    case kBitmap: resource->bitmap = std::make_unique<gtrl_bitmap>(); break;
    case kWindow:
      resource->window = std::make_unique<Window>(CellRect{});
      resource->window_data = std::make_unique<SMLPC_WindowData>();
      break;
    case kPrintJob: resource->print_job = std::make_unique<PrintJob>(); break;
    case kTable: resource->table = std::make_unique<tabela>(); break;
    default:
      resource->widget = MakeUnattachedWidget(type);
      if (!resource->widget) return nullptr;
      break;
  }
  if (id == -1) {
    resource->id = ++client.next_id;
  } else {
    // An id already in use is taken all the same; requests then reach the older resource.
    resource->id = id;
    client.next_id = std::max(client.next_id, id);
  }
  resource->persistence_id = persistence_id;
  resource->owner = client.number;
  resources().push_back(std::move(resource));
  MeasureResource(*resources().back());
  return resources().back().get();
}

int CreateResourceByName(std::string_view name, int persistence_id, const SMLnode& request,
                         WServerClient& client, int id) {
  const WServerObjectType* type = FindObjectTypeByName(name);
  if (type == nullptr) {
    WServerReplyError(request, client, "Unknown object type");
    return 0;
  }
  if (ResourceCount() >= kWServerMostResources) {
    WServerReplyError(request, client, kNotEnoughMemory);
    return 0;
  }
  WServerResource* created =
      CreateResource(type->code, client, static_cast<std::uint16_t>(persistence_id), id);
  if (created == nullptr) {
    WServerReplyError(request, client, "Error creating resource");
    return 0;
  }
  return created->id;
}

WServerResource* FindResource(int id, std::int64_t owner) {
  for (const auto& resource : resources()) {
    if (resource->id == id && resource->owner == owner) return resource.get();
  }
  return nullptr;
}

WServerResource* FindResourceByObject(const void* object) {
  for (const auto& resource : resources()) {
    const void* held[] = {resource->widget.get(), resource->window.get(), resource->bitmap.get(),
                          resource->print_job.get(), resource->table.get()};
    if (object != nullptr && std::ranges::count(held, object) > 0) return resource.get();
  }
  return nullptr;
}

void DeleteResource(WServerResource* resource) {
  if (resource == nullptr) return;
  ReleaseResource(*resource);
  DestroyObject(*resource);
  resources().remove_if([&](const auto& held) { return held.get() == resource; });
}

void DeleteResources(std::int64_t owner, int persistence_id) {
  // Widgets go before their windows, so that a window takes none of them down with it.
  for (const bool windows : {false, true}) {
    for (auto it = resources().begin(); it != resources().end();) {
      WServerResource* resource = (it++)->get();
      const bool matches =
          (owner > 0 && resource->persistence_id == 0 && resource->owner == owner) ||
          (persistence_id > 0 && resource->persistence_id == persistence_id);
      if (!matches || (resource->type == kWindow) != windows) continue;
      // Deleting one never deletes another, so the iterator stays good.
      DeleteResource(resource);
    }
  }
}

void HideOrphanedWindows(std::int64_t owner) {
  for (const auto& resource : resources()) {
    if (resource->owner == owner && resource->window) resource->window->hide();
  }
}

void DropPendingCalls(std::int64_t connection) {
  for (const auto& resource : resources()) {
    SMLPC_WindowData* data = resource->window_data.get();
    if (data && data->pending_call && data->pending_connection == connection) {
      data->pending_call.reset();
      data->pending_connection = 0;
    }
  }
}

int ResourceCount() { return static_cast<int>(resources().size()); }

bool ResourceExists(const WServerResource* resource) {
  if (resource == nullptr) return false;
  return std::ranges::any_of(resources(), [&](const auto& held) { return held.get() == resource; });
}

void ForEachResource(const std::function<void(WServerResource&)>& visit) {
  for (const auto& resource : resources()) visit(*resource);
}

WServerResource* ResourceParameter(const MethodCall& call, int index, int wanted_type) {
  if (index >= call.parameters.resource_count) return nullptr;
  WServerResource* resource = call.parameters.resources[index];
  return resource && IsOfType(resource->type, wanted_type) ? resource : nullptr;
}

Window* WindowParameter(const MethodCall& call, int index) {
  WServerResource* resource = ResourceParameter(call, index, kWindow);
  return resource ? resource->window.get() : nullptr;
}

gtrl_bitmap* BitmapParameter(const MethodCall& call, int index) {
  WServerResource* resource = ResourceParameter(call, index, kBitmap);
  return resource ? resource->bitmap.get() : nullptr;
}

tabela* TableParameter(const MethodCall& call, int index) {
  WServerResource* resource = ResourceParameter(call, index, kTable);
  return resource ? resource->table.get() : nullptr;
}
