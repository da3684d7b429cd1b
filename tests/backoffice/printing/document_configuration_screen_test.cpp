/*
 * Drives the screen that lays out printed documents and checks the gtrltcdc rows it leaves. A
 * layout is found by document type and number: its row for field 0 carries the number of columns,
 * and the other rows place one field each. The tests build a layout from nothing through the boxes
 * and the mark button, then clear a stored one, once with Cancel and once with OK.
 */
#include "backoffice/printing/document_configuration_screen.h"

#include <gmock/gmock.h>

#include "printing/document_layout.h"
#include "screen/widgets.h"
#include "screen/window_stack.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/printing.h"

namespace {

using testing::IsEmpty;

constexpr CommandCode kMarkButton = 10;

// Holds just the columns that the tests compare; the defaulted operator lets whole vectors of them
// be checked at once.
struct Layout {
  int field, column, size, flags;
  bool operator==(const Layout&) const = default;
};

std::vector<Layout> Rows(int type, int number) {
  std::vector<Layout> rows;
  for (const LayoutFieldRow& row : gtrltcdc.RowsWithKey(type, number))
    rows.push_back({row.cd_campo, row.cd_col, row.cd_size, row.cd_flags});
  return rows;
}

class DocumentConfiguration : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gtrltcdc.Open()); }

  // Presses the box and removes its old value with four Backspaces, so it works for values of up
  // to four characters. The final Enter makes the box take the new text.
  static void Enter(Operator& person, std::string_view box, std::string_view typed) {
    person.Press(box);
    for (int i = 0; i < 4; ++i) person.PressKey(key::kBackspace);
    person.Type(typed).PressKey(key::kEnter);
  }

  static void Mark(Operator& person) {
    PixelPoint centre;
    person.Do([&] {
      for (const Grob* widget : ActiveWindows().front()->widgets()) {
        // The code alone is not enough to pick the widget, so it must be a Botao as well. The
        // place is read inside Do, and the touch is sent once that has returned.
        if (dynamic_cast<const Botao*>(widget) && widget->code() == kMarkButton)
          centre = widget->area().centre();
      }
    });
    person.Touch(centre);
  }

  TemporarySite site;
};

TEST_F(DocumentConfiguration, MarkedFieldsBecomeTheLayoutsRowsOnOk) {
  Operator manager([] { ShowDocumentConfiguration(); });
  EXPECT_EQ(manager.Title(), "Document Configuration");
  // Without a layout row there are no fields to mark.
  EXPECT_FALSE(manager.Shows("Quantity"));
  // Entering the columns creates the row for field 0, and with it the list of fields appears.
  Enter(manager, "Columns", "40");
  ASSERT_TRUE(manager.Shows("Quantity"));

  manager.Choose("Quantity");
  Mark(manager);
  Enter(manager, "Size", "4");
  manager.Choose("Product");
  Mark(manager);
  // From column 6 a field has 40 - 6 + 1 = 35 columns left, so the size of 50 typed below is cut
  // to 35.
  Enter(manager, "Column", "6");
  // A field may not reach past the last column.
  Enter(manager, "Size", "50");
  manager.Choose("Code");
  Mark(manager);
  Mark(manager);  // Unmarked again: it loses its row.
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  // Field 0 has the 40 in its column place. Quantity was given no column and stands at 1, Product
  // ends exactly at 6 + 35 - 1 = 40, and Code has no row.
  EXPECT_EQ(Rows(0, 1), (std::vector<Layout>{
                            {0, 40, 1, 0x201}, {1, 1, 4, kAlignLeft}, {3, 6, 35, kAlignLeft}}));
}

TEST_F(DocumentConfiguration, ClearErasesTheLayoutAndCancelKeepsTheStoredOne) {
  ASSERT_TRUE(gtrltcdc.Insert({1, 2, 0, 40, 2, 0x223}));
  // Column 29 with size 12 ends at column 40, the last one of this layout.
  ASSERT_TRUE(gtrltcdc.Insert({1, 2, 6, 29, 12, kAlignRight | kFieldBold}));
  Operator manager([] { ShowDocumentConfiguration(); });
  manager.Choose("Bill").Choose("Bill").Choose("2");
  EXPECT_TRUE(manager.Shows("Total Price"));
  manager.Choose("Total Price");
  EXPECT_TRUE(manager.Shows("29"));
  EXPECT_TRUE(manager.Shows("12"));

  manager.Press("Clear");
  EXPECT_TRUE(manager.Shows("Do you want to clear this type of document?"));
  manager.Press("OK");
  EXPECT_FALSE(manager.Shows("Total Price"));
  manager.Press("Cancel");
  if (!manager.Finished()) manager.Press("OK");  // Drop the changes.
  ASSERT_TRUE(manager.Finished());
  // The fields had gone from the screen after Clear, yet both stored rows must survive the Cancel.
  EXPECT_EQ(Rows(1, 2).size(), 2u);

  Operator again([] { ShowDocumentConfiguration(); });
  // The first OK answers the question that Clear asks, and the second one stores the empty layout.
  again.Choose("Bill").Choose("Bill").Choose("2").Press("Clear").Press("OK").Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_THAT(Rows(1, 2), IsEmpty());
}

}  // namespace
