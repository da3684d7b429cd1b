/*
 * Loads and stores one terminal's hardware settings, split between a row of gtrltpos and numeric
 * keys in gtrlsc01. Loading returns early when the row is absent, with defaults for everything but
 * the screen mode. Storing writes the keys first, then updates the row or creates it if a name was
 * given. The two keyboard functions convert between a layout with its virtual flag and the single
 * number in mpos_ttec.
 */
#include "backoffice/system/terminal_hardware.h"

#include "core/text.h"
#include "tabledb/config_keys.h"

namespace {

constexpr int kLastPhysicalLayout = 50;
constexpr int kVirtualKeyboardBase = 101;
constexpr int kNewCalibrationSlope = 500;
// mpos_clbm of a terminal that has not been calibrated yet.
constexpr int kNotCalibrated = 1;

// A missing key compares unequal to 1, so it counts as off, as does any other value.
bool IsOn(std::string_view key, int terminal) { return FindConfigInt(key, terminal) == 1; }

void Put(std::string_view key, int terminal, int value) {
  (void)gtrlsc01.InsertOrUpdate({terminal, std::string(key), "", value});
}

}  // namespace

// The round trip with ReadKeyboard holds for layouts 1 to 50. Virtual layout 3 is stored as 98;
// virtual layout 1 gives 100, which the remainder turns into 0.
int StoredKeyboard(int layout, bool virtual_keyboard) {
  return virtual_keyboard ? (kVirtualKeyboardBase - layout) % 100 : layout;
}

void ReadKeyboard(int mpos_ttec, int& layout, bool& virtual_keyboard) {
  const int stored = mpos_ttec == 0 ? 100 : mpos_ttec;
  virtual_keyboard = stored > kLastPhysicalLayout;
  layout = virtual_keyboard ? kVirtualKeyboardBase - stored : stored;
}

TerminalHardware LoadTerminalHardware(int terminal) {
  TerminalHardware hardware;
  hardware.screen_mode = FindConfigInt("RES860", terminal).value_or(kAutomaticScreenMode);
  const std::optional<TerminalRow> row = gtrltpos.FindByKey(terminal);
  if (!row) return hardware;
  hardware.has_row = true;
  hardware.name = row->mpos_nome;
  hardware.role = row->mpos_tipo;
  ReadKeyboard(row->mpos_ttec, hardware.layout, hardware.virtual_keyboard);
  hardware.alternate_layout = row->mpos_talt;
  hardware.touch_screen = row->mpos_tscr;
  hardware.mouse = row->mpos_rato;
  hardware.power_off = IsOn("PWROFF", terminal);
  // TILT90 adds one quarter turn and UPDNMD two, so both on give 3, which is 270 degrees. Storing
  // splits 3 back into 1 and 1.
  hardware.rotation = (IsOn("TILT90", terminal) ? 1 : 0) + (IsOn("UPDNMD", terminal) ? 2 : 0);
  hardware.monitor = FindConfigInt("SCRNUM", terminal).value_or(0);
  return hardware;
}

bool StoreTerminalHardware(int terminal, const TerminalHardware& hardware) {
  Put("RES860", terminal, hardware.screen_mode);
  Put("PWROFF", terminal, hardware.power_off ? 1 : 0);
  Put("UPDNMD", terminal, hardware.rotation / 2);
  Put("TILT90", terminal, hardware.rotation % 2);
  Put("SCRNUM", terminal, hardware.monitor);
  // Starting from the stored row keeps the fields that are not set below, such as the calibration.
  std::optional<TerminalRow> row = gtrltpos.FindByKey(terminal);
  if (!row) {
    if (StrIsBlank(hardware.name)) return false;
    row = TerminalRow{.mpos_codg = terminal,
                      .mpos_clbm = kNotCalibrated,
                      .mpos_scxa = kNewCalibrationSlope,
                      .mpos_scxb = 0,
                      .mpos_scya = kNewCalibrationSlope,
                      .mpos_scyb = 0};
  }
  row->mpos_nome = hardware.name.substr(0, 18);
  row->mpos_rato = hardware.mouse;
  row->mpos_ttec = StoredKeyboard(hardware.layout, hardware.virtual_keyboard);
  row->mpos_talt = hardware.alternate_layout;
  row->mpos_tscr = hardware.touch_screen;
  row->mpos_tipo = hardware.role;
  return gtrltpos.InsertOrUpdate(*row);
}
