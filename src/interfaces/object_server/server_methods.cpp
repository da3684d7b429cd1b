// The methods of the server object (id 0).

#include <cstdlib>

#include "core/code_page.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "interfaces/object_server/connection.h"
#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "interfaces/plugins.h"
#include "printing/system_printer.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/host_screen.h"
#include "service/customer_display.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/query/run_query.h"
#include "tabledb/tabela.h"

namespace {

constexpr std::uint32_t kDrawerKind = 0x07010000;
constexpr std::uint32_t kPaymentTerminalCategory = 0x0B000000;
// What a device takes from an outside application: this byte, the text, and a zero.
constexpr std::uint8_t kExternalMessage = 0xFF;

std::string FormatCurrencyDescription() {
  const CurrencyFormat& format = Money.format(Money.base);
  return Format("%d %d %d %d %d %d %s", int{format.blank_between}, int{format.symbol_after},
                static_cast<int>(static_cast<unsigned char>(format.decimal_separator)),
                format.decimals,
                static_cast<int>(static_cast<unsigned char>(format.grouping_separator)),
                format.group_size, format.symbol);
}

// "PRINTER", "DISPLAY", "DRAWER", "TPA" or a number.
std::uint32_t DeviceOfText(const std::string& device) {
  if (device == "PRINTER") return kPrinterKind + static_cast<std::uint32_t>(GetSystemPrinter());
  if (device == "DISPLAY") {
    return kCustomerDisplayKind + static_cast<std::uint32_t>(GetTerminalConfigInt("DSPDEF", 0));
  }
  if (device == "DRAWER") {
    return kDrawerKind + static_cast<std::uint32_t>(GetTerminalConfigInt("GAVETA", 0));
  }
  if (device == "TPA") return FindLocalDeviceOfKind(kPaymentTerminalCategory);
  return static_cast<std::uint32_t>(std::strtoul(device.c_str(), nullptr, 0));
}

void SendDeviceExternalMessage(const std::string& device, const std::string& data) {
  LogMessage(LogClass::kFlow, 1, "Received external message '%s' for device '%s'", data, device);
  const std::uint32_t instance = DeviceOfText(device);
  if (InstanceNumber(instance) == 0) {
    LogMessage(LogClass::kFlow, 1, "\tInvalid device code %d", static_cast<int>(instance));
    return;
  }
  LogMessage(LogClass::kFlow, 1, "\tUsing device code %d", static_cast<int>(instance));
  Bytes message{kExternalMessage};
  message.insert(message.end(), data.begin(), data.end());
  message.push_back(0);
  static_cast<void>(SendDeviceMessage(instance, message));
}

}  // namespace

MethodAnswer InvokeServerMethod(MethodCall& call) {
  MethodParameters& p = call.parameters;
  switch (call.method.code) {
    case kServerQueryInterface: DescribeInterface(*call.result); return {};
    case kServerCreateObject:
    case kServerCreateObjectWithID: {
      const int id = call.method.code == kServerCreateObject ? -1 : p.ints[1];
      const int created =
          CreateResourceByName(p.texts[0], p.ints[0], call.request, call.client, id);
      // A failure has been answered.
      if (created == 0) call.answered = true;
      return {.integer = created};
    }
    case kServerDeleteObject: DeleteResource(p.resources[0]); return {};
    case kServerDeletePersistentObjects:
      if (p.ints[0] > 0) DeleteResources(0, p.ints[0]);
      return {};
    case kServerGetVersion: return {.integer = kWServerVersion};
    case kServerInvalidateScreen: InvalidateScreenCells(WholeGrid()); return {};
    case kServerRefreshNow:
      ReleaseScreenUpdates();
      UpdateScreen();
      QuickScheduler();
      return {};
    case kServerRunPlugIns:
      static_cast<void>(RunPluginFolder(p.texts[0], false, false, ""));
      return {};
    case kServerGetCurrencyFormat: return {.text = FormatCurrencyDescription()};
    case kServerGetTerminalNumber: return {.integer = POSTO};
    case kServerGetWorkDate: return {.integer = GetLogicDate()};
    case kServerWarning:
    case kServerError:
      // The operator closes each one: applications must not queue more than a screen can show.
      if (QueuedMessageCount() >= kWServerMostDialogs ||
          p.texts[0].size() > kWServerLongestDialog) {
        return MethodAnswer::Fail(kNotEnoughMemory);
      }
      if (call.method.code == kServerWarning) {
        QueueWarningDialog(p.texts[0]);
      } else {
        QueueErrorDialog(static_cast<ErrorType>(p.ints[0]), p.texts[0]);
      }
      return {};
    case kServerInjectCardData:
      DeliverCardRead(p.texts[0], static_cast<CardKind>(p.ints[0]), kNoCardFormat);
      return {};
    case kServerInjectEmployeeCard:
      DeliverCardRead("-" + p.texts[0], static_cast<CardKind>(p.ints[0]), kNoCardFormat);
      return {};
    case kServerSendDeviceMessage:
      static_cast<void>(SendDeviceMessage(static_cast<std::uint32_t>(p.ints[0]), p.blobs[0]));
      return {};
    case kServerQuery: {
      WServerResource* table = ResourceParameter(call, 0, object_type::kTable);
      if (table == nullptr) return MethodAnswer::Fail(kInvalidResource);
      // The answer is kept only when it fits in what the server may hold.
      QueryResult answer = RunQuery(p.texts[0]);
      if (!TableFits(*table, answer.table())) return MethodAnswer::Fail(kNotEnoughMemory);
      *table->table = answer.table();
      return {};
    }
    case kServerSetClipboard: ClipboardCopyText(OwnTextToUtf8(p.texts[0])); return {};
    case kServerGetClipboard: return {.text = Utf8ToOwnText(ClipboardPasteText().value_or(""))};
    case kServerSendToDisplay: {
      SMLnode content;
      if (content.ParseString(Utf8ToOwnText(p.trees[0]->Serialize(SmlForm::kTagText)))) {
        CustomerDisplaySetContent(p.ints[0], &content);
      }
      return {};
    }
    case kServerSendDeviceExternalMessage:
      // Answered as success either way: applications take that reply today.
      SendDeviceExternalMessage(p.texts[0], p.texts[1]);
      return {};
    case kServerClearCardData: ClearCardRead(); return {};
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}
