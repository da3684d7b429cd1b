#include <string_view>

#include "core/format.h"
#include "screen/keyboard.h"
#include "screen/keyboard_map.h"

namespace {

struct KeyName {
  KeyCode key;
  std::string_view name;
};

// The keys that type nothing, and those of the keypad, which type what the main keys type.
constexpr KeyName kKeyNames[] = {
    {1, "Esc"},        {14, "BackSp"},     {15, "Tab"},        {28, "Enter"},
    {59, "F1"},        {60, "F2"},         {61, "F3"},         {62, "F4"},
    {63, "F5"},        {64, "F6"},         {65, "F7"},         {66, "F8"},
    {67, "F9"},        {68, "F10"},        {87, "F11"},        {88, "F12"},
    {79, "Num 1"},     {80, "Num 2"},      {81, "Num 3"},      {75, "Num 4"},
    {76, "Num 5"},     {77, "Num 6"},      {71, "Num 7"},      {72, "Num 8"},
    {73, "Num 9"},     {82, "Num 0"},      {74, "Num -"},      {78, "Num +"},
    {55, "Num *"},     {153, "Num /"},     {83, "Num ."},      {128, "Num Enter"},
    {171, "Home"},     {179, "End"},       {175, "curs left"}, {177, "curs right"},
    {172, "curs up"},  {180, "curs down"}, {173, "page up"},   {181, "page down"},
    {182, "Ins"},      {183, "Del"},       {155, "Prtsc"},     {69, "Num Lock"},
    {70, "Scrl Lock"}, {91, "Special1"},   {92, "Special2"},   {93, "Special3"},
    {94, "Special4"},  {95, "Special5"},   {96, "Special6"},   {97, "Special7"},
    {98, "Special8"},  {99, "Special9"},   {58, "Caps Lock"},  {42, "Shift"},
    {54, "Shift"},     {29, "Ctrl"},       {129, "Ctrl"},      {56, "Alt"},
    {156, "AltGr"},
};

}  // namespace

std::string FormatKeyName(KeyCode code) {
  std::string name;
  if (code & key::kShift) name += "Shift+";
  if (code & key::kCtrl) name += "Ctrl+";
  if (code & key::kAlt) name += "Alt+";
  const KeyCode key = code & (key::kShift - 1);
  for (const KeyName& known : kKeyNames) {
    if (known.key == key) return name.append(known.name);
  }
  const char character = CurrentKeyboardMap().Character(key, KeyboardMap::Level::kPlain);
  if (static_cast<unsigned char>(character) >= ' ') return name + character;
  return name + Format("Key %d", key);
}
