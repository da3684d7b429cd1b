#pragma once

// The objects that the object server offers: their types, the method table, the resources that
// connections create, and how a call's parameters are read and its result written.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/sml.h"

class Grob;
class Lista;
class Window;
class gtrl_bitmap;
class PrintJob;
class tabela;
struct WServerClient;

// The type codes; a widget's is its kind number.
namespace object_type {
inline constexpr int kNone = -1;
inline constexpr int kGrob = 0;
inline constexpr int kButton = 1;
inline constexpr int kListBox = 2;
inline constexpr int kLabel = 3;
inline constexpr int kEdit = 4;
inline constexpr int kBar = 5;
inline constexpr int kCheckBox = 6;
inline constexpr int kColorBox = 7;
inline constexpr int kBevel = 8;
inline constexpr int kPaintBox = 12;
inline constexpr int kMemo = 13;
inline constexpr int kGrid = 15;
inline constexpr int kBitmap = 0x80;
inline constexpr int kWindow = 0x100;
inline constexpr int kPrintJob = 0x108;
inline constexpr int kTable = 0x110;
inline constexpr int kServer = 0x200;
}  // namespace object_type

inline constexpr int kWServerVersion = 324;

struct WServerObjectType {
  std::string_view name;
  std::string_view alias;  // Empty for none.
  int code;
  int parent;  // object_type::kNone for none.
};

// Letters of the parameters: I int, D double, S string, B binblob, R resource, X xml. The result
// is one of V, I, S, R, X.
struct WServerMethod {
  int type;
  std::string_view name;
  std::string_view letters;
  char result;
  int code;
  std::string_view parameter_names;  // Comma-separated, one a letter.
};

std::span<const WServerObjectType> ObjectTypes();
std::span<const WServerMethod> MethodTable();
const WServerObjectType* FindObjectType(int code);
const WServerObjectType* FindObjectTypeByName(std::string_view name);
// Whether a resource of type `type` is one of `wanted`, or of a type derived from it.
bool IsOfType(int type, int wanted);

struct WServerResource;

// What a window resource keeps besides its window.
// The presses that a window keeps for its application's next DoEvents; later ones are dropped.
inline constexpr std::size_t kMostWaitingPresses = 256;

struct SMLPC_WindowData {
  std::optional<SMLnode> pending_call;  // A DoEvents that waits for a press.
  std::int64_t pending_connection = 0;
  std::deque<std::int64_t> results;
  WServerResource* linked_edit = nullptr;  // Takes card reads of the kinds of the mask.
  int card_mask = 0;
  WServerResource* control_list = nullptr;  // The window's quick-select list.
  int creation_page = 0;
};

struct WServerResource {
  int id = 0;
  int type = object_type::kNone;
  std::uint16_t persistence_id = 0;  // 0: ends with its connection.
  std::int64_t owner = 0;            // The connection's number, never reused.

  std::unique_ptr<Grob> widget;
  std::unique_ptr<Window> window;
  std::unique_ptr<gtrl_bitmap> bitmap;
  std::unique_ptr<PrintJob> print_job;
  std::unique_ptr<tabela> table;
  std::unique_ptr<SMLPC_WindowData> window_data;
  WServerResource* shown_bitmap = nullptr;  // Of a paint box.
  bool mask_mode = false;
  // What it counts against the server's bounds: the pixels of a bitmap, the bytes of the rest.
  std::int64_t pixels = 0;
  std::int64_t content = 0;

  WServerResource();
  ~WServerResource();
};

struct MethodParameters {
  std::array<int, 12> ints{};
  std::array<double, 2> doubles{};
  std::array<std::string, 4> texts;
  std::array<WServerResource*, 4> resources{};
  std::array<Bytes, 2> blobs;
  std::array<const SMLnode*, 2> trees{};
  int int_count = 0;
  int double_count = 0;
  int text_count = 0;
  int resource_count = 0;
  int blob_count = 0;
  int tree_count = 0;
};

// One call as a method body sees it.
struct MethodCall {
  const WServerMethod& method;
  WServerResource* resource;  // Null for the server object.
  MethodParameters& parameters;
  const SMLnode& request;
  WServerClient& client;
  SMLnode* result = nullptr;  // The "result" element of an X method.
  bool answered = false;      // The method answers, or will answer, by itself.
};

// What a method gives back, by its result letter; or the failure to answer.
struct MethodAnswer {
  std::int64_t integer = 0;
  std::string text;
  const WServerResource* resource = nullptr;
  std::optional<std::string> failure;

  static MethodAnswer Fail(std::string_view text) { return {.failure = std::string(text)}; }
};

inline constexpr std::string_view kInvalidResource = "Invalid resource ID";
inline constexpr std::string_view kNotEnoughMemory = "Not enough memory";

// The shade amount of a percentage: p x 255 / 100 above 0, p x 127 / 100 otherwise.
int PercentToShade(int percent);

// The bodies, one group a file; each takes the codes of its family.
MethodAnswer WServerInvoke(MethodCall& call);
MethodAnswer InvokeServerMethod(MethodCall& call);
MethodAnswer InvokeWindowMethod(MethodCall& call);
MethodAnswer InvokePrintJobMethod(MethodCall& call);
MethodAnswer InvokeTableMethod(MethodCall& call);
MethodAnswer InvokeBitmapMethod(MethodCall& call);
MethodAnswer InvokeWidgetMethod(MethodCall& call);

// The method of the type, or of the nearest parent type that has one. Fails with the text to
// answer.
struct MethodLookup {
  const WServerMethod* method = nullptr;
  std::string_view failure;
};
MethodLookup FindMethod(int type, std::string_view name);
void WServerCallMethod(const WServerMethod& method, WServerResource* resource,
                       const SMLnode& request, WServerClient& client);
// Stops the program when a row has a letter it does not know or too many of one.
void WServerCheckMethodTable();
void DescribeInterface(SMLnode& result);

// Resources. With id -1 the connection's next id is taken.
WServerResource* CreateResource(int type, WServerClient& client, std::uint16_t persistence_id,
                                int id);
// The id, or 0 after the failure reply was sent.
int CreateResourceByName(std::string_view name, int persistence_id, const SMLnode& request,
                         WServerClient& client, int id);
WServerResource* FindResource(int id, std::int64_t owner);
WServerResource* FindResourceByObject(const void* object);
// Unlinks the object from whatever refers to it, destroys it, and frees the record.
void DeleteResource(WServerResource* resource);
// Those of that owner without a persistence id (owner > 0), and those of that persistence id
// (persistence id > 0).
void DeleteResources(std::int64_t owner, int persistence_id);
// The persistent windows of a connection that ended: hidden, as nobody can show them again.
void HideOrphanedWindows(std::int64_t owner);
// Drops the window calls that wait for this connection.
void DropPendingCalls(std::int64_t connection);
int ResourceCount();

// The bounds on what all connections' resources hold (object_server.h). The checks count what a
// request would add before anything is allocated; the resources that a call touched are measured
// again after it.
bool PixelsFit(const WServerResource& bitmap, std::int64_t width, std::int64_t height);
bool ContentFits(const WServerResource& resource, std::int64_t content);
// Whether the table resource may take a copy of that table.
bool TableFits(const WServerResource& resource, const tabela& table);
// Whether what the call carries, and what it copies, fits; a server method always does.
bool CallFits(const MethodCall& call);
void MeasureResource(WServerResource& resource);
void MeasureCall(const MethodCall& call);
// Gives back what the resource counted.
void ReleaseResource(WServerResource& resource);
std::int64_t WServerPixelsHeld();
std::int64_t WServerContentHeld();
// Whether the record is still on the server's list.
bool ResourceExists(const WServerResource* resource);
void ForEachResource(const std::function<void(WServerResource&)>& visit);
// Sends the presses of the applications' windows, and the escape bar, to the applications.
void InstallWindowHooks();

// For the method bodies: the n-th resource parameter when it is of that type, else null.
WServerResource* ResourceParameter(const MethodCall& call, int index, int wanted_type);
// The object of a resource parameter of that type, or null.
Window* WindowParameter(const MethodCall& call, int index);
gtrl_bitmap* BitmapParameter(const MethodCall& call, int index);
tabela* TableParameter(const MethodCall& call, int index);
Lista* ListParameter(const MethodCall& call, int index);
// Widgets are created on no window and take their place when their Init names one.
std::unique_ptr<Grob> MakeUnattachedWidget(int type);
// Replaces a widget resource's object by one built on its window, unlinking the old one.
void ReplaceWidget(WServerResource& resource, std::unique_ptr<Grob> widget);
