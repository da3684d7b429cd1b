#pragma once

// The message types of the terminal network: the first byte of a frame's body.

#include <cstdint>
#include <string_view>

enum class NetMessageType : std::uint8_t {
  kNetworkMessage = 1,
  kRequestLock = 2,
  kReleaseLock = 3,
  kAcceptLock = 4,
  kReleaseAllLocks = 5,
  kTryLockAndReturn = 6,
  kGetLockStatus = 7,
  kLockStatus = 8,
  kServerQueryClients = 10,
  kClientReply = 11,
  kTerminateClient = 12,
  kClientTerminated = 13,
  kClientStartup = 14,
  kWarnShutdown = 15,
  kHello = 16,
  kAskServerTime = 20,
  kServerTime = 21,
  kUserMessage = 22,
  kFromAntena = 24,
  kKeyscanFromAntena = 25,
  kRemoteKeyscan = 26,
  kShowReceptor = 27,
  kFromAntenaV2 = 28,
  kErrorInPrinter = 30,
  kSerialNumberRequest = 32,
  kSerialNumberReply = 33,
  kCounterV2Request = 34,
  kMudouMesa = 35,
  kRegistaMesa = 36,
  kRecordChange = 38,
  kScNewKnowledge = 40,
  kScNewRanking = 41,
  kRequestHardware = 42,
  kReplyHardware = 43,
  kInitDeviceDrivers = 45,
  kDeviceMessage = 46,
  kDeviceSetInfo = 47,
  kCallerIdInfo = 50,
  kDrawerStatusInfo = 51,
  kNetworkTransaction = 52,
  kLurvexPacket = 54,
  kBootloadRequest = 55,
  kBootloadCommand = 56,
  kBootloadData = 57,
  kLanToWan = 60,
  kLanToWanReply = 61,
  kRequestPingTest = 62,
  kPingTestAcknowledge = 63,
  kNewDocTemplates = 65,
  kUidRequest = 67,
  kSensorData = 70,
  kProdPlanData = 71,
  kDocArchiveData = 75,
  kDeviceMessageSave = 76,
};

// The subtype of NETWORK_MESSAGE that carries the connected-terminal map.
inline constexpr std::uint8_t kConnectedMapSubtype = 1;

constexpr std::uint8_t TypeByte(NetMessageType type) { return static_cast<std::uint8_t>(type); }

// The log name, such as "REQUEST_LOCK"; empty for a number without a name.
std::string_view NetMessageName(int type);
