/*
 * Drives the template editor as a person would: an Operator runs the window function given to it
 * while the test types, touches and presses buttons. The templates live in the global list
 * PrintTemplates, which the window changes on OK and leaves alone on Cancel. OK also saves them to
 * a file in the temporary site. Further checks cover the message that carries templates to another
 * terminal and the dialog that picks the key of a new one.
 */
#include "printing/edit_templates_screen.h"

#include <gmock/gmock.h>

#include "core/sml.h"
#include "network/dispatch.h"
#include "printing/document_print_record.h"
#include "printing/new_template_dialog.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "screen/widgets.h"
#include "screen/window_stack.h"
#include "support/operator.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kNewButton = 3;
constexpr int kDeleteButton = 4;

std::vector<int> Keys() {
  std::vector<int> keys;
  for (const PrintTemplate& entry : PrintTemplates) keys.push_back(entry.key);
  return keys;
}

class EditTemplates : public testing::Test {
 protected:
  // The list is global, so templates left in it would show up in the next test.
  void TearDown() override { PrintTemplates.clear(); }

  // The buttons that add and delete show only a picture.
  static void PressButton(Operator& person, CommandCode code) {
    // Looks in the front window for the button with this command code and touches its centre,
    // since there is no caption to press by. The point keeps its default value when nothing
    // matches, and the check below then fails.
    PixelPoint centre;
    person.Do([&] {
      for (const Grob* widget : ActiveWindows().front()->widgets()) {
        if (dynamic_cast<const Botao*>(widget) && widget->code() == code)
          centre = widget->area().centre();
      }
    });
    ASSERT_NE(centre, PixelPoint{});
    person.Touch(centre);
  }

  static void TypeLines(Operator& person, std::string_view memo, std::string_view text) {
    person.Press(memo);
    // Deletes up to 40 characters, more than the old texts used here have.
    for (int i = 0; i < 40; ++i) person.PressKey(key::kBackspace);
    person.Type(text).PressKey(key::kEnter | key::kCtrl);
  }

  TemporarySite site;
};

TEST_F(EditTemplates, AnEditedHeaderIsSavedAndReachesTheOtherTerminals) {
  PrintTemplates = {
      {.key = TemplateKey(kReceiptTemplate, 0), .header = {"Casa"}, .footer = {"Bye"}},
      {.key = TemplateKey(kRefundTemplate, 0), .header = {"Refund"}}};
  Operator manager([] { EditTemplatesWindow(); });
  EXPECT_EQ(manager.Title(), "Edit Templates");
  EXPECT_TRUE(manager.Shows("Casa"));
  TypeLines(manager, "Header", "Casa Nova");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("Casa Nova"));
  EXPECT_THAT(PrintTemplates[0].footer, ElementsAre("Bye"));
  EXPECT_THAT(site.Read("config/gtrlsc00.799"), HasSubstr("<l>Casa Nova</l>"));

  // Another terminal takes the templates from the message that the editor sends.
  SMLnode sent("templates");
  PrintTemplatesToSml(sent);
  // Emptied so that the text printed below can come from the message alone.
  PrintTemplates.clear();
  // The leading blank keeps room for the message type, which goes in the first byte in front of
  // the serialized templates.
  std::string body = " " + sent.Serialize(SmlForm::kBinary);
  body[0] = static_cast<char>(NetMessageType::kNewDocTemplates);
  HandleNewDocTemplates({AsBytes(body)});
  PrintJob job;
  PrintTemplateSection(job, TemplateKey(kReceiptTemplate, 0), TemplateSection::kHeader, {});
  EXPECT_THAT(job.RenderTextLines(), ElementsAre("Casa Nova"));
}

TEST_F(EditTemplates, CancelKeepsTheTemplatesAsTheyWere) {
  PrintTemplates = {{.key = TemplateKey(kReceiptTemplate, 0), .header = {"Casa"}}};
  Operator manager([] { EditTemplatesWindow(); });
  TypeLines(manager, "Footer", "Thanks");
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(PrintTemplates[0].footer.empty());
  EXPECT_FALSE(site.Has("config/gtrlsc00.799"));
}

TEST_F(EditTemplates, ANewIndexStartsAsACopyOfItsTypesFirstAndCanBeDeleted) {
  PrintTemplates = {
      {.key = TemplateKey(kRequestTemplate, 0), .header = {"REQUEST \\nd"}, .copies = 2}};
  Operator manager([] { EditTemplatesWindow(); });
  PressButton(manager, kNewButton);
  EXPECT_EQ(manager.Title(), "New Template");
  // The list counts from 1 and keys from 0, so choosing 3 gives TemplateKey(kRequestTemplate, 2).
  manager.Choose("Request").Choose("3").Press("OK");
  EXPECT_TRUE(manager.Shows("Request 3"));
  // A type of its own with nothing to copy starts empty.
  PressButton(manager, kNewButton);
  manager.Choose("Transfer").Press("OK");
  EXPECT_TRUE(manager.Shows("Transfer"));

  // Choosing Request picks the original at index 0, so the copy, Request 3, is what remains.
  manager.Choose("Request");
  PressButton(manager, kDeleteButton);
  EXPECT_TRUE(manager.Shows("Are you sure you want to delete the template?"));
  // The first OK answers the question, the second closes the editor and keeps the changes.
  manager.Press("OK").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_THAT(Keys(),
              ElementsAre(TemplateKey(kRequestTemplate, 2), TemplateKey(kTransferTemplate, 0)));
  EXPECT_THAT(PrintTemplates[0].header, ElementsAre("REQUEST \\nd"));
  EXPECT_EQ(PrintTemplates[0].copies, 2);
  EXPECT_TRUE(PrintTemplates[1].header.empty());
  // Transfer had no template to copy, so it prints one copy rather than the request's 2.
  EXPECT_EQ(PrintTemplates[1].copies, 1);
}

TEST_F(EditTemplates, TheNewTemplateDialogOffersEachTypesIndexes) {
  int key = 0;
  Operator manager([&] { key = NewTemplateDialog(); });
  manager.Choose("Transfer");
  EXPECT_FALSE(manager.Shows("2"));
  // Invoice offers an index 9 where Transfer has no 2; shown as 9, it is index 8 in the key.
  manager.Choose("Invoice").Choose("9").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(key, TemplateKey(kInvoiceTemplate, 8));

  Operator cancelled([&] { key = NewTemplateDialog(); });
  cancelled.Press("Cancel");
  // Cancel replaces the key left by the first dialog with -1.
  EXPECT_EQ(key, -1);
}

}  // namespace
