/*
 * Edits the site's settings file through the editor window and compares the bytes on disk
 * afterwards. OK writes the text back with plain line feeds and announces a restart only if it was
 * changed, while Cancel leaves the file as it was. A file that could not be loaded must not be
 * replaced by what is typed in the empty editor.
 */
#include "backoffice/site/ini_editor_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"

namespace {

constexpr std::string_view kRestartNotice =
    "The application must be restarted for changes to take effect";

class IniEditor : public SiteTest {
 protected:
  // Binary mode keeps each carriage return as written on any platform. The temporary stream closes
  // at the end of the statement, so the file is complete before a window reads it.
  IniEditor() { std::ofstream(File(), std::ios::binary) << "POSTO=1\r\nNET=3\r\n"; }
  std::filesystem::path File() const { return site.path() / "gastrel.ini"; }
  // Also read in binary, so that a change of line ends shows up in the comparison.
  std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(IniEditor, AnAddedLineIsSavedAndTheRestartIsAnnounced) {
  Operator technician([] { IniEditorScreen(); });
  EXPECT_FALSE(technician.Find("Undo")->enabled());
  // The loaded text ends with a line break, so the typed text forms a line of its own. It is saved
  // without a break after it.
  technician.Type("HTTP_port=8081");
  technician.Press("OK");
  EXPECT_TRUE(technician.Shows(kRestartNotice));
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(Contents(), "POSTO=1\nNET=3\nHTTP_port=8081");
}

TEST_F(IniEditor, UndoingEveryEditSavesTheFileAsLoadedWithoutTheNotice) {
  Operator technician([] { IniEditorScreen(); });
  technician.Type("X");
  EXPECT_TRUE(technician.Find("Undo")->enabled());
  technician.Press("Undo");
  EXPECT_FALSE(technician.Find("Undo")->enabled());
  EXPECT_TRUE(technician.Find("Redo")->enabled());
  // One OK closes the window, with no notice to answer, because the undone text equals the loaded
  // one. The file is written all the same, which is why its line ends change.
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(Contents(), "POSTO=1\nNET=3\n");
}

TEST_F(IniEditor, CancelAfterAChangeAsksAndLeavesTheFileAlone) {
  Operator technician([] { IniEditorScreen(); });
  technician.Type("X").Press("Cancel");
  EXPECT_TRUE(technician.Shows("Changes were made. Are you sure you want to clear all changes?"));
  // OK confirms that the changes are dropped. The carriage returns still in the file show that it
  // was not rewritten.
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(Contents(), "POSTO=1\r\nNET=3\r\n");
}

TEST_F(IniEditor, AFileThatCannotBeReadIsNeverSavedOver) {
  // A folder with the file's name exists but cannot be read as text. The file has to be removed
  // first, since a folder cannot be created over it.
  std::filesystem::remove(File());
  std::filesystem::create_directory(File());
  Operator technician([] { IniEditorScreen(); });
  EXPECT_TRUE(technician.Shows("The settings file could not be read."));
  technician.Press("OK");
  // This OK tries to save, is refused with the same message and leaves the window open.
  technician.Type("POSTO=2").Press("OK");
  EXPECT_TRUE(technician.Shows("The settings file could not be read."));
  // The first OK closes the message, Cancel gives up the edit and the last OK answers the question
  // about the typed text.
  technician.Press("OK").Press("Cancel").Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_TRUE(std::filesystem::is_directory(File()));
}

}  // namespace
