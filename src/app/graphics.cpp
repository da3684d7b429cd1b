#include "app/startup_steps.h"
#include "screen/face_value_dialog.h"
#include "screen/keyboard_map.h"
#include "tabledb/dictionary/params.h"

// The terminal's own layout comes with its row of the terminal table; until then the first.
void InitCardReaders() {
  SelectKeyboardLayout(1);
  UpdateFaceValuesConfigured();
  gtrltprm.SetChangeCallback(UpdateFaceValuesConfigured);
}
