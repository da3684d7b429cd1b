#pragma once

#include "screen/widgets/botao.h"

// The three buttons that end a form, 10 x 6 with their usual icon and key. Each also stands alone:
// OkButton ok(window, {36, 18}, kOk).
class OkButton : public Botao {
 public:
  using Place = CellPoint;
  OkButton(ParentWindow parent, CellPoint corner, CommandCode code);
};

class CancelButton : public Botao {
 public:
  using Place = CellPoint;
  CancelButton(ParentWindow parent, CellPoint corner, CommandCode code);
};

class HelpButton : public Botao {
 public:
  using Place = CellPoint;
  HelpButton(ParentWindow parent, CellPoint corner, CommandCode code);
};

enum class ButtonLayout {
  kColumn,  // OK, Cancel, Help downwards from the corner, 7 rows apart.
  kRow,     // Help, Cancel, OK rightwards from the corner, 11 columns apart.
};

// Without a help code there is no Help button, and no gap for it.
struct StandardButtons {
  StandardButtons(Window& window, CellPoint corner, CommandCode ok_code, CommandCode cancel_code,
                  CommandCode help_code = kNoCommand, ButtonLayout layout = ButtonLayout::kColumn);

  OkButton ok;
  CancelButton cancel;
  HelpButton help;
};
