#include "interfaces/export_progress_screen.h"

#include "core/translation.h"
#include "screen/widgets/bar.h"
#include "screen/window.h"

struct ExportProgress::Shown {
  Window window{{10, 25, 45, 8}, TranslateText("Progresso")};
  Bar& bar = window.Add<Bar>(CellSpan{1, 1, 43}, TranslateText("A exportar ..."), 100);
};

ExportProgress::ExportProgress() : shown_(std::make_unique<Shown>()) { shown_->window.show(); }

ExportProgress::~ExportProgress() = default;

void ExportProgress::Show(int percent) { shown_->bar.SetValue(percent); }
