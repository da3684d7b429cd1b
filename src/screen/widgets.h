#pragma once

// What a screen needs: its window and the everyday widgets.

#include "screen/widgets/bar.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/color_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/memo.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/widgets/video.h"
#include "screen/window.h"
