#include "screen/code_page_list.h"

#include "core/code_page.h"
#include "screen/widgets/lista.h"

void FillCodePageList(Lista& list, std::string_view selected) {
  std::vector<std::string> pages = CodePageNames();
  pages.insert(pages.begin(), "ascii");
  for (std::size_t i = 0; i < pages.size(); ++i) {
    list.AddItem(pages[i], static_cast<CommandCode>(i + 1));
  }
  if (!list.SelectByText(selected)) list.SelectIndex(0);
}
