/*
 * Lets the user pick a product picture by name beside a preview. Item codes are indexes into the
 * picture entries, so one number finds both the picture and its name, and each turn of the loop
 * redraws the preview for the selected item.
 */
#include "backoffice/catalogue/image_selection_dialog.h"

#include "core/text.h"
#include "core/translation.h"
#include "screen/picture_container.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kChoice = 15 };

// It must be negative, because 0 is the index of the first picture.
constexpr CommandCode kNoPicture = -2;
constexpr std::size_t kNameLength = 31;

}  // namespace

void ImageSelectionDialog(std::string& name) {
  Window window({13, 8, 45, 30}, "Image Selection");
  Lista& pictures = window.Add<Lista>({1, 1, 16, 28}, "Available Images", kChoice);
  Botao& preview = window.Add<Botao>({18, 1, 26, 21}, "", kNoCommand);
  window.Add<CancelButton>({23, 23}, kCancel);
  window.Add<OkButton>({34, 23}, kOk);
  pictures.AddItem(TranslateText("(None)\apicture"), kNoPicture);
  const std::vector<TPicContainer::Entry>& all = ProductPictures().entries();
  for (std::size_t i = 0; i < all.size(); ++i) {
    pictures.AddItem(all[i].name, static_cast<CommandCode>(i));
    // The current picture is preselected whatever the case of its name; if several names match,
    // the last one wins.
    if (EqualsIgnoringCase(all[i].name, name)) pictures.SelectCode(static_cast<CommandCode>(i));
  }
  for (;;) {
    const CommandCode selected = pictures.SelectedCode();
    preview.SetImage(selected >= 0 ? &all[static_cast<std::size_t>(selected)].picture : nullptr);
    const CommandCode pressed = window.Run();
    if (pressed == kOk) {
      // The name is cut to 31 characters.
      name = selected >= 0 ? all[static_cast<std::size_t>(selected)].name.substr(0, kNameLength)
                           : std::string();
      break;
    }
    // Another press, such as a choice in the list, goes round again and updates the preview.
    if (pressed == kCancel) break;
  }
  ClearExitRequest();
}
