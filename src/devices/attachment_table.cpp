/*
 * Answers which driver types fit on an output slot, from a table of masked comparisons. BuildTable
 * writes the rules once, AttachmentTable keeps them, and two queries scan them: AllowedTypes sets
 * the rules of one slot against the registered drivers, while IsTopLevelType tests a bare code
 * against the rules of kTopLevelParent. A parent and slot without a rule accept nothing. The order
 * of the rules is part of the result, because AllowedTypes lists the types in it.
 */
#include "devices/attachment_table.h"

#include <algorithm>

#include "devices/driver_type.h"

namespace {

// How much of a type code a rule compares: all of it, the upper 16 bits, or the upper 8. Under
// kCategory, 0x02010001 and 0x02020001 both reduce to 0x02000000, so one rule lets in card and bar
// code readers alike.
constexpr std::uint32_t kType = 0xffffffff;
constexpr std::uint32_t kKind = 0xffff0000;
constexpr std::uint32_t kCategory = 0xff000000;

constexpr std::uint32_t kLegalPrinter = 0x01010003;
constexpr std::uint32_t kRequestScreen = 0x01010004;
constexpr std::uint32_t kCoffeeMachine = 0x01010005;
constexpr std::uint32_t kHwGroup = 0x01010007;
constexpr std::uint32_t kDimep = 0x01010008;
constexpr std::uint32_t kDimepHwGroup = 0x01010009;
constexpr std::uint32_t kCustomerDisplay = 0x01020001;
constexpr std::uint32_t kInternalDisplay = 0x01020002;
constexpr std::uint32_t kNcrDisplay = 0x01020003;
constexpr std::uint32_t kVirtualDisplay = 0x01020004;
constexpr std::uint32_t kVelleman = 0x01020005;
constexpr std::uint32_t kGraphicalDisplay = 0x01020006;
constexpr std::uint32_t kCardReader = 0x02010001;
constexpr std::uint32_t kBarCodeReader = 0x02020001;
constexpr std::uint32_t kGenericScale = 0x04010001;
constexpr std::uint32_t kBizerbaScale = 0x04010002;
constexpr std::uint32_t kJarltech = 0x05010001;
constexpr std::uint32_t kPosPar = 0x05010002;
constexpr std::uint32_t kBleep = 0x05010005;
constexpr std::uint32_t kSurePos = 0x05010006;
constexpr std::uint32_t kBluetoothPort = 0x06020006;
constexpr std::uint32_t kParallelKeypad = 0x09010002;
constexpr std::uint32_t kSerialKeypad = 0x09010003;
constexpr std::uint32_t kApi = 0x0A010001;
constexpr std::uint32_t kNetpay = 0x0B010001;
constexpr std::uint32_t kParaRede = 0x0B020001;
constexpr std::uint32_t kIngenico = 0x0B030001;
constexpr std::uint32_t kGfi = 0x0B040001;
constexpr std::uint32_t kOcius = 0x0B050001;
constexpr std::uint32_t kCcv = 0x0B060001;
constexpr std::uint32_t kIngenicoHsbc = 0x0B070001;
constexpr std::uint32_t kIngelink = 0x0B080001;

// Values for the kKind and kCategory rules. Their bits outside the mask must be zero, since Allows
// compares the masked code with the whole value, and a stray bit would make the rule match
// nothing.
constexpr std::uint32_t kReaders = 0x02000000;
constexpr std::uint32_t kRadio = 0x03010000;
constexpr std::uint32_t kCallerId = 0x08010000;
constexpr std::uint32_t kPorts = 0x06000000;

std::vector<AttachmentRule> BuildTable() {
  std::vector<AttachmentRule> rules;
  const auto add = [&](std::uint32_t parent, std::uint32_t slot, std::uint32_t mask,
                       std::uint32_t value) {
    rules.push_back({parent, slot, mask, value});
  };
  for (std::uint32_t slot : {0u, 1u}) add(kGenericPrinterType, slot, kType, kGenericDrawerType);
  add(kGenericPrinterType, 2, kType, kCustomerDisplay);
  for (std::uint32_t slot : {0u, 1u}) add(kLegalPrinter, slot, kType, kGenericDrawerType);
  // By category, so a newly registered reader type fits these controllers without a change here.
  for (std::uint32_t parent : {kHwGroup, kDimep, kDimepHwGroup})
    add(parent, 0, kCategory, kReaders);
  for (std::uint32_t type : {kGenericPrinterType, kParallelKeypad, kNcrDisplay}) {
    add(kParallelPortType, 0, kType, type);
  }
  add(kGenericFileType, 0, kType, kGenericPrinterType);
  for (std::uint32_t type : {kGenericPrinterType, kBarCodeReader})
    add(kNulPortType, 0, kType, type);
  for (std::uint32_t type : {kGenericPrinterType, kIngenicoHsbc})
    add(kBluetoothPort, 0, kType, type);

  add(kSerialPortType, 0, kKind, kRadio);
  add(kSerialPortType, 0, kKind, kCallerId);
  add(kSerialPortType, 0, kCategory, kReaders);
  for (std::uint32_t type :
       {kJarltech, kBleep, kSurePos, kGenericScale, kGenericPrinterType, kLegalPrinter,
        kCustomerDisplay, kVelleman, kSerialKeypad, kCoffeeMachine, kNetpay, kParaRede, kIngenico,
        kGfi, kOcius, kCcv, kIngenicoHsbc}) {
    add(kSerialPortType, 0, kType, type);
  }

  add(kSocketPortType, 0, kType, kGenericPrinterType);
  add(kSocketPortType, 0, kType, kCustomerDisplay);
  add(kSocketPortType, 0, kCategory, kReaders);
  add(kSocketPortType, 0, kKind, kRadio);
  add(kSocketPortType, 0, kType, kGenericScale);
  add(kSocketPortType, 0, kType, kIngelink);
  add(kSocketPortType, 0, kKind, kCallerId);
  for (std::uint32_t type :
       {kApi, kLegalPrinter, kCoffeeMachine, kHwGroup, kDimep, kDimepHwGroup}) {
    add(kSocketPortType, 0, kType, type);
  }

  // The socket port's list without kIngelink, kHwGroup, kDimep and kDimepHwGroup, which no other
  // parent accepts.
  add(kServerSocketPortType, 0, kType, kGenericPrinterType);
  add(kServerSocketPortType, 0, kType, kCustomerDisplay);
  add(kServerSocketPortType, 0, kCategory, kReaders);
  add(kServerSocketPortType, 0, kKind, kRadio);
  add(kServerSocketPortType, 0, kType, kGenericScale);
  add(kServerSocketPortType, 0, kKind, kCallerId);
  for (std::uint32_t type : {kApi, kLegalPrinter, kCoffeeMachine}) {
    add(kServerSocketPortType, 0, kType, type);
  }

  // Slot 6 has no rule, so nothing is allowed there although slot 7 takes a drawer.
  for (std::uint32_t slot : {0u, 1u, 2u, 3u}) add(kJarltech, slot, kType, kGenericPrinterType);
  add(kJarltech, 4, kType, kCardReader);
  add(kJarltech, 5, kType, kInternalDisplay);
  add(kJarltech, 7, kType, kGenericDrawerType);
  add(kPosPar, 0, kType, kInternalDisplay);
  add(kPosPar, 1, kType, kGenericDrawerType);
  add(kPosPar, 2, kType, kCardReader);
  add(kBleep, 0, kType, kInternalDisplay);
  add(kBleep, 1, kType, kCardReader);
  for (std::uint32_t slot : {2u, 3u}) add(kBleep, slot, kType, kGenericDrawerType);
  for (std::uint32_t slot : {0u, 1u}) add(kSurePos, slot, kType, kGenericDrawerType);

  // Covers each type whose upper byte is 0x06. The types below need no port above them; kPosPar is
  // among them and is also a parent with slots of its own.
  add(kTopLevelParent, 0, kCategory, kPorts);
  for (std::uint32_t type : {kScreenPrinterType, kRequestScreen, kVirtualDisplay, kGraphicalDisplay,
                             kPosPar, kBizerbaScale}) {
    add(kTopLevelParent, 0, kType, type);
  }
  return rules;
}

}  // namespace

const std::vector<AttachmentRule>& AttachmentTable() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<AttachmentRule> table = BuildTable();
  return table;
}

std::vector<std::uint32_t> AllowedTypes(std::uint32_t parent, std::uint32_t slot) {
  std::vector<std::uint32_t> types;
  for (const AttachmentRule& rule : AttachmentTable()) {
    if (rule.parent != parent || rule.slot != slot) continue;
    // The walk over the drivers starts anew for each matching rule, which gives the rule-by-rule
    // order; a null from DriverTypeAt ends it. A type that two rules let in keeps the place the
    // first one gave it.
    for (std::size_t n = 0; const DriverType* type = DriverTypeAt(n); ++n) {
      if (rule.Allows(type->code) && std::ranges::find(types, type->code) == types.end()) {
        types.push_back(type->code);
      }
    }
  }
  return types;
}

bool IsTopLevelType(std::uint32_t code) {
  // Neither the slot nor the list of registered drivers is consulted: 0x06FF0000 passes through
  // the port rule even if no driver has that code.
  return std::ranges::any_of(AttachmentTable(), [&](const AttachmentRule& rule) {
    return rule.parent == kTopLevelParent && rule.Allows(code);
  });
}
