#pragma once

#include <string>

// The pictograms of buttons and lists. A stored button value is icon x 256 + colour; a glyph
// number is the icon's number less one. A new one also needs its line in icon.cpp.
enum class Icon {
  kNone = 0,
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kLeft = 4,
  kRight = 5,
  kUp = 6,
  kDown = 7,
  kPrint = 8,
  kInformation = 10,
  kMessages = 11,
  kSetup = 15,
  kAbout = 20,
  kAllLeft = 21,
  kAllRight = 22,
  kHandle = 23,
  kSuggestions = 24,
  kNew = 26,
  kDelete = 27,
  kRequest = 30,
  kClose = 31,
  kCancelLines = 32,
  kTransfer = 33,
  kOffer = 34,
  kDeleteLine = 35,
  kPassword = 36,
  kListings = 46,
  kTerminal = 47,
  kUnknownDevice = 48,
  kDrawer = 50,
  kReprint = 56,
  kMarkAll = 59,
  kDelivery = 61,
  kPayment = 67,
  kExtras = 69,
  kScale = 70,
  kPrinterDevice = 71,
  kCustomerDisplay = 72,
  kCardReader = 73,
  kBarCodeReader = 74,
  kRadio = 75,
  kScaleDevice = 76,
  kParallelPort = 77,
  kSerialPort = 78,
  kController = 79,
  kDrawerDevice = 80,
  kDevice = 82,
  kNetworkPort = 83,
  kFilePort = 84,
  kNullPort = 85,
  kAllWell = 86,
  kWarning = 87,
  kAlarm = 88,
  kTelephone = 91,
  kStatistics = 95,
  kEdit = 98,
  kSwitchedOff = 101,
  kByCode = 124,

  // No table stores these.
  kTableMap = 200,
  kPlugIns = 201,
  kMenu = 202,
  kFiles = 203,
  kPerson = 204,
  kClock = 205,
  kKeyboard = 206,
  kSearch = 207,
  kKitchen = 208,
  kFixed = 209,
  kHappyHour = 210,
  kLogout = 211,
  kCalendar = 212,
  kRemove = 213,
  kChevronUp = 214,
  kChevronDown = 215,
  kChevronLeft = 216,
  kChevronRight = 217,
};

constexpr Icon IconOfGlyph(int glyph_number) { return static_cast<Icon>(glyph_number + 1); }
constexpr int GlyphNumberOf(Icon icon) { return static_cast<int>(icon) - 1; }
// What draws the icon in a column of a list: "@" and its glyph's character.
inline std::string GlyphMark(Icon icon) { return {'@', static_cast<char>(GlyphNumberOf(icon))}; }

// In the Material Icons font; 0 for a number that has no picture.
char32_t IconCodePoint(Icon icon);
