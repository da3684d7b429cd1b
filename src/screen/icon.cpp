/*
 * Maps each icon the program can name to the character that draws it in the icon font, through one
 * constant table. The result goes to IconShape, which renders that character at the size wanted,
 * and to Glyph::exists, which only asks whether it is 0. The codes lie in Unicode's private use
 * area, where a character has no meaning outside its font, so they fit only the icon family that
 * IconShape loads. The name beside an entry is that of the picture in that font.
 */
#include "screen/icon.h"

#include <map>

// The table is built on the first call and kept. Icons may share a picture: kPrint and
// kPrinterDevice both give 0xE8AD, and kOffer and kPaymentGift both give 0xE8F6, so a code cannot
// be turned back into one icon. An icon may have only one entry, though: std::map ignores a second
// one with the same key, without any message. A new picture therefore means changing the existing
// entry, not adding another below it.
char32_t IconCodePoint(Icon icon) {
  static const std::map<Icon, char32_t> kPictures = {
      {Icon::kOk, 0xE5CA},               // check
      {Icon::kCancel, 0xE5CD},           // close
      {Icon::kHelp, 0xE8FD},             // help_outline
      {Icon::kLeft, 0xE5C4},             // arrow_back
      {Icon::kRight, 0xE5C8},            // arrow_forward
      {Icon::kUp, 0xE5D8},               // arrow_upward
      {Icon::kDown, 0xE5DB},             // arrow_downward
      {Icon::kPrint, 0xE8AD},            // print
      {Icon::kInformation, 0xE88F},      // info_outline
      {Icon::kMessages, 0xE158},         // mail
      {Icon::kSetup, 0xE8B8},            // settings
      {Icon::kAbout, 0xE88E},            // info
      {Icon::kAllLeft, 0xE5DC},          // first_page
      {Icon::kAllRight, 0xE5DD},         // last_page
      {Icon::kHandle, 0xE25D},           // drag_handle
      {Icon::kSuggestions, 0xE0F0},      // lightbulb
      {Icon::kNew, 0xE145},              // add
      {Icon::kDelete, 0xE872},           // delete
      {Icon::kRequest, 0xE163},          // send
      {Icon::kClose, 0xEF6E},            // receipt_long
      {Icon::kCancelLines, 0xEB80},      // playlist_remove
      {Icon::kTransfer, 0xE8D4},         // swap_horiz
      {Icon::kOffer, 0xE8F6},            // card_giftcard
      {Icon::kDeleteLine, 0xE14A},       // backspace
      {Icon::kPassword, 0xE897},         // lock
      {Icon::kListings, 0xE0EE},         // list_alt
      {Icon::kTerminal, 0xE30A},         // computer
      {Icon::kUnknownDevice, 0xF1C0},    // help_center
      {Icon::kDrawer, 0xF17E},           // point_of_sale
      {Icon::kReprint, 0xE042},          // replay
      {Icon::kMarkAll, 0xE877},          // done_all
      {Icon::kDelivery, 0xEA72},         // delivery_dining
      {Icon::kPayment, 0xEF63},          // payments
      {Icon::kExtras, 0xE148},           // add_circle_outline
      {Icon::kScale, 0xEB5F},            // scale
      {Icon::kPrinterDevice, 0xE8AD},    // print
      {Icon::kCustomerDisplay, 0xEF5B},  // monitor
      {Icon::kCardReader, 0xE870},       // credit_card
      {Icon::kBarCodeReader, 0xF206},    // qr_code_scanner
      {Icon::kRadio, 0xE8BF},            // settings_input_antenna
      {Icon::kScaleDevice, 0xEB5F},      // scale
      {Icon::kParallelPort, 0xE8C2},     // settings_input_hdmi
      {Icon::kSerialPort, 0xEFE6},       // cable
      {Icon::kController, 0xE30D},       // developer_board
      {Icon::kDrawerDevice, 0xF17E},     // point_of_sale
      {Icon::kDevice, 0xE337},           // devices_other
      {Icon::kNetworkPort, 0xEB2F},      // lan
      {Icon::kFilePort, 0xE873},         // description
      {Icon::kNullPort, 0xE14B},         // block
      {Icon::kAllWell, 0xE86C},          // check_circle
      {Icon::kWarning, 0xE002},          // warning
      {Icon::kAlarm, 0xE000},            // error
      {Icon::kTelephone, 0xE0B0},        // call
      {Icon::kStatistics, 0xE26B},       // bar_chart
      {Icon::kEdit, 0xE3C9},             // edit
      {Icon::kSwitchedOff, 0xE51F},      // sensors_off
      {Icon::kByCode, 0xE0BC},           // dialpad
      {Icon::kTableMap, 0xEAC6},         // table_restaurant
      {Icon::kPlugIns, 0xE87B},          // extension
      {Icon::kMenu, 0xE561},             // restaurant_menu
      {Icon::kFiles, 0xE2C7},            // folder
      {Icon::kPerson, 0xE7FD},           // person
      {Icon::kClock, 0xE8B5},            // schedule
      {Icon::kKeyboard, 0xE312},         // keyboard
      {Icon::kSearch, 0xE8B6},           // search
      {Icon::kKitchen, 0xE7D3},          // soup_kitchen
      {Icon::kFixed, 0xF10D},            // push_pin
      {Icon::kHappyHour, 0xE540},        // local_bar
      {Icon::kLogout, 0xE9BA},           // logout
      {Icon::kCalendar, 0xE935},         // calendar_today
      {Icon::kRemove, 0xE15B},           // remove
      {Icon::kChevronUp, 0xE316},        // keyboard_arrow_up
      {Icon::kChevronDown, 0xE313},      // keyboard_arrow_down
      {Icon::kChevronLeft, 0xE5CB},      // chevron_left
      {Icon::kChevronRight, 0xE5CC},     // chevron_right
      {Icon::kPaymentCash, 0xE227},      // attach_money
      {Icon::kPaymentCard, 0xE870},      // credit_card
      {Icon::kPaymentBank, 0xE84F},      // account_balance
      {Icon::kPaymentWallet, 0xE850},    // account_balance_wallet
      {Icon::kPaymentCheque, 0xE8B0},    // receipt
      {Icon::kPaymentVoucher, 0xE8B1},   // redeem
      {Icon::kPaymentGift, 0xE8F6},      // card_giftcard
      {Icon::kPaymentNotes, 0xE53E},     // local_atm
      {Icon::kPaymentPhone, 0xE32C},     // smartphone
      {Icon::kPaymentEuro, 0xE926},      // euro_symbol
      {Icon::kPaymentPoints, 0xE838},    // star
      {Icon::kPaymentMeal, 0xE56C},      // restaurant
  };
  // Searched with find, not operator[], because the table is const and an icon without an entry
  // must not gain one.
  const auto found = kPictures.find(icon);
  // 0 stands for "no picture" and is no code in the table, so callers can test for it: kOk gives
  // 0xE5CA, while an icon added to the enum but not to the table still compiles and gives 0.
  // Glyph::exists then answers false.
  return found == kPictures.end() ? 0 : found->second;
}
