#include "network/message_log.h"

#include <array>

#include "core/format.h"
#include "core/log.h"
#include "network/message_types.h"

namespace {

constexpr int kHighestNamedType = 76;
// The lock name starts at byte 1 and ends within 31 bytes.
constexpr std::size_t kLockNameField = 31;

bool IsLockMessage(int type) {
  return (type >= TypeByte(NetMessageType::kRequestLock) &&
          type <= TypeByte(NetMessageType::kLockStatus) &&
          type != TypeByte(NetMessageType::kReleaseAllLocks));
}

std::string TerminalText(int terminal) {
  if (terminal == kToEveryTerminal) return "broadcast";
  if (terminal == kToAllButSource) return "all but src";
  if (terminal == kToServer) return "server";
  return Format("terminal %d", terminal);
}

}  // namespace

std::string_view NetMessageName(int type) {
  static constexpr auto kNames = [] {
    std::array<std::string_view, kHighestNamedType + 1> names{};
    names[1] = "NETWORK_MESSAGE";
    names[2] = "REQUEST_LOCK";
    names[3] = "RELEASE_LOCK";
    names[4] = "ACCEPT_LOCK";
    names[5] = "RELEASE_ALL_LOCKS";
    names[6] = "TRY_LOCK_AND_RETURN";
    names[7] = "GET_LOCK_STATUS";
    names[8] = "LOCK_STATUS";
    names[10] = "SERVER_QUERY_CLIENTS";
    names[11] = "CLIENT_REPLY";
    names[12] = "TERMINATE_CLIENT";
    names[13] = "CLIENT_TERMINATED";
    names[14] = "CLIENT_STARTUP";
    names[15] = "WARN_SHUTDOWN";
    names[16] = "HELLO";
    names[20] = "ASK_SERVER_TIME";
    names[21] = "SERVER_TIME";
    names[22] = "USER_MESSAGE";
    names[24] = "FROM_ANTENA";
    names[25] = "KEYSCAN_FROM_ANTENA";
    names[26] = "REMOTE_KEYSCAN";
    names[27] = "SHOW_RECEPTOR";
    names[28] = "FROM_ANTENA_V2";
    names[30] = "ERROR_IN_PRINTER";
    names[32] = "SERIAL_NUMBER_REQUEST";
    names[33] = "SERIAL_NUMBER_REPLY";
    names[34] = "COUNTER_V2_REQUEST";
    names[35] = "MUDOU_MESA";
    names[36] = "REGISTA_MESA";
    names[38] = "RECORD_CHANGE";
    names[40] = "SC_NEW_KNOWLEDGE";
    names[41] = "SC_NEW_RANKING";
    names[42] = "REQUEST_HARDWARE";
    names[43] = "REPLY_HARDWARE";
    names[45] = "INIT_DEVICE_DRIVERS";
    names[46] = "DEVICE_MESSAGE";
    names[47] = "DEVICE_SET_INFO";
    names[50] = "CALLER_ID_INFO";
    names[51] = "DRAWER_STATUS_INFO";
    names[52] = "NETWORK_TRANSACTION";
    names[54] = "LURVEX_PACKET";
    names[55] = "BOOTLOAD_REQUEST";
    names[56] = "BOOTLOAD_COMMAND";
    names[57] = "BOOTLOAD_DATA";
    names[60] = "LANTOWAN";
    names[61] = "LANTOWAN_REPLY";
    names[62] = "REQUEST_PING_TEST";
    names[63] = "PING_TEST_ACKNOWLEDGE";
    names[65] = "NEW_DOC_TEMPLATES";
    names[67] = "UID_REQUEST";
    names[70] = "SENSOR_DATA";
    names[71] = "PROD_PLAN_DATA";
    names[75] = "DOC_ARCHIVE_DATA";
    names[76] = "DEVICE_MESSAGE_SAVE";
    return names;
  }();
  return type >= 0 && type <= kHighestNamedType ? kNames[type] : std::string_view();
}

std::string NetMessageTypeText(ByteSpan body) {
  ByteReader reader(body);
  const int type = reader.U8();
  const std::string_view name = NetMessageName(type);
  if (name.empty()) return "UNKNOWN";
  if (IsLockMessage(type)) return Format("%s(%s)", name, reader.FixedText(kLockNameField));
  if (type == TypeByte(NetMessageType::kSerialNumberRequest) ||
      type == TypeByte(NetMessageType::kSerialNumberReply)) {
    const int increment = reader.U8();
    const int counter = reader.U16();
    if (type == TypeByte(NetMessageType::kSerialNumberRequest)) {
      return Format("%s(%d,%d)", name, counter, increment);
    }
    reader.Skip(6);
    return Format("%s(%d,%d)=%d", name, counter, increment, reader.I32());
  }
  return std::string(name);
}

void LogNetFrame(int level, std::string_view what, const NetFrame& frame) {
  if (!IsLogging(LogClass::kNet, level)) return;
  LogLine(LogClass::kNet, level,
          Format("%s: from '%s' to '%s', type %s, size %d", what,
                 frame.source() == kToServer ? std::string("server")
                                             : Format("terminal %d", frame.source()),
                 TerminalText(frame.destination()), NetMessageTypeText(frame.body()),
                 frame.body().size()));
}
