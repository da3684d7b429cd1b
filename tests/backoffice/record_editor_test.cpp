#include "backoffice/editing/record_editor_screen.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "core/text.h"
#include "screen/widgets.h"
#include "shop/business_day.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

using RecordEditing = SiteTest;

// A storage file: a name for each of three storages, with a key written beside it.
bool StorageScreen(std::string_view export_flag) {
  Window window({8, 8, 45, 31}, "Storages");
  Lista& storages = window.Add<Lista>({1, 1, 20, 20}, "Storage", 9);
  TextBox& name = window.Add<TextBox>({22, 1, 20}, "Name");
  StandardButtons buttons(window, {22, 8}, 1, 2, 3);
  for (int code = 1; code <= 3; ++code) storages.AddItem(Format("%d", code), code);
  RecordEditor editor(window, {.export_flag = std::string(export_flag)}, gtrlmarm, gtrlsc01);
  int shown = 0;
  editor.show = [&] {
    shown = static_cast<int>(storages.SelectedCode());
    name.SetText(gtrlmarm.RowOrEmpty(shown).name);
  };
  editor.write_back = [&](CommandCode) {
    if (StrIsBlank(name.text())) return;  // A storage needs a name.
    gtrlmarm.InsertOrUpdate({.code = shown, .name = name.text()});
    gtrlsc01.InsertOrUpdate({kWholeSite, "LASTST", "", shown});
  };
  return editor.Run();
}

void Fill(Operator& person, std::string_view text) {
  person.Do([&] { dynamic_cast<TextBox*>(person.Find("Name"))->SetText(text); });
}

TEST_F(RecordEditing, EachRecordIsWrittenBackAndOkCommitsEveryTable) {
  bool committed = false;
  Operator manager([&] { committed = StorageScreen(""); });
  Fill(manager, "Cellar");
  manager.Choose("2");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "");
  manager.Choose("1");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "Cellar");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(committed);
  EXPECT_EQ(gtrlmarm.FindByKey(1)->name, "Cellar");
  EXPECT_EQ(FindConfigInt("LASTST"), 1);
}

TEST_F(RecordEditing, CancelAsksOnlyWhenSomethingChangedAndDropsEveryTable) {
  {
    Operator manager([] { StorageScreen(""); });
    manager.Press("Cancel");
    EXPECT_TRUE(manager.Finished());
  }
  Operator manager([] { StorageScreen(""); });
  Fill(manager, "Cellar");
  manager.Choose("2").Press("Cancel");
  EXPECT_TRUE(manager.Shows("Changes were made. Do you want to clear all changes?"));
  manager.Press("Cancel");
  EXPECT_EQ(manager.Title(), "Storages");
  manager.Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlmarm.empty());
  EXPECT_FALSE(FindConfigInt("LASTST"));
}

TEST_F(RecordEditing, WithoutTheExportFlagTheScreenCannotCommit) {
  Operator manager([] { StorageScreen("EXPRT5"); });
  EXPECT_FALSE(manager.Find("OK")->enabled());
  Fill(manager, "Cellar");
  manager.Choose("2").Press("Cancel").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlmarm.empty());
}

TEST_F(RecordEditing, MasterFilesDeleteByMarkingAfterTheirQuestion) {
  bool deleted = false;
  DayNumber date = 0;
  const DeletionQuestions questions{"Do you want to delete the employee?",
                                    "Do you want to recover the employee?"};
  Operator manager([&] {
    AskToFlipDeletion(deleted, date, questions);
    AskToFlipDeletion(deleted, date, questions);
    AskToFlipDeletion(deleted, date, questions);
  });
  EXPECT_TRUE(manager.Shows("Do you want to delete the employee?"));
  manager.Press("Cancel");
  EXPECT_FALSE(deleted);
  manager.Press("OK");
  EXPECT_TRUE(deleted);
  EXPECT_EQ(date, GetLogicDate());  // The business day.
  EXPECT_EQ(DeletionCaption(deleted), "Recover");
  EXPECT_TRUE(manager.Shows("Do you want to recover the employee?"));
  manager.Press("OK");
  EXPECT_FALSE(deleted);
  EXPECT_EQ(date, GetLogicDate());  // The date of the deletion stays.
}

}  // namespace
