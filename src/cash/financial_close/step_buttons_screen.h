#pragma once

// The buttons that move between the steps of the financial close: forward, which reads "OK" on
// the last step, and back, which no first step shows.

#include "cash/financial_close/financial_close_steps.h"
#include "screen/widgets/botao.h"

struct StepButtons {
  static constexpr CommandCode kForward = 1;

  StepButtons(Window& window, CellPoint corner, const StepPlace& place, CommandCode back_code,
              bool back_shown = true);

  Botao forward;
  Botao back;
};
