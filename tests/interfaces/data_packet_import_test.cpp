#include "interfaces/data_packet_import.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "core/digest.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "interfaces/xml_import_file.h"
#include "shop/daily_meals.h"
#include "shop/param_table.h"
#include "support/temporary_site.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/xml_table.h"

namespace {

using testing::HasSubstr;

constexpr std::string_view kPhrase = "our partners' phrase";

// A field of a table document: its name, its type text and one value a row.
struct Column {
  std::string name;
  std::string type;
};

// A table document signed with the partners' phrase, as a partner writes it; `edit` changes the
// first value after signing.
std::string SignedTable(std::string_view name, const std::vector<Column>& columns,
                        const std::vector<std::vector<std::string>>& rows, bool edit = false) {
  std::string values;
  std::string metadata;
  for (const Column& column : columns)
    metadata += "<" + column.name + ">" + column.type + "</" + column.name + ">";
  std::string rowset;
  for (std::vector<std::string> row : rows) {
    for (const std::string& value : row) values += value;
    if (edit) {
      row[0] += "1";
      edit = false;
    }
    rowset += "<row>";
    for (std::size_t field = 0; field < columns.size(); ++field) {
      rowset += "<" + columns[field].name + ">" + row[field] + "</" + columns[field].name + ">";
    }
    rowset += "</row>";
  }
  const std::string hash = Md5Hex(PartnerSignatureKey("P1", "2030") + values);
  return "<" + std::string(name) + "><signature><partnerid>P1</partnerid><validthru>2030" +
         "</validthru><hash>" + hash + "</hash></signature><metadata>" + metadata +
         "</metadata><rowset>" + rowset + "</rowset></" + std::string(name) + ">";
}

std::string Packet(std::string_view tables) {
  return "<datapacket>" + std::string(tables) + "</datapacket>";
}

std::string ClientTable(bool edit = false) {
  return SignedTable("client", {{"code", "INTEGER"}, {"name", "STRING(40)"}},
                     {{"7", "Test Client"}}, edit);
}

std::string ProductTable() {
  return SignedTable("product", {{"code", "INTEGER"}, {"name", "STRING(40)"}}, {{"50", "Soup"}});
}

// Area 1, "Bar", with its tables named "Stool", and its setting 16 checked.
std::string BarAreaTable() {
  return SignedTable("local",
                     {{"code", "INTEGER"},
                      {"description", "STRING(40)"},
                      {"table_name", "STRING(31)"},
                      {"table_name_offset", "INTEGER"},
                      {"table_limit", "STRING(20)"},
                      {"local_type", "INTEGER"}},
                     {{"1", "Bar", "Stool", "0", "40", "1"}});
}

std::string BarSettingTable() {
  return SignedTable("localsetting",
                     {{"local_code", "INTEGER"}, {"conf_id", "INTEGER"}, {"checked", "INTEGER"}},
                     {{"1", "16", "1"}});
}

std::vector<std::string> QueuedTexts() {
  std::vector<std::string> texts;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage())
    texts.push_back(message->text);
  return texts;
}

// Imports what is pending with the power cut after `steps` steps, and starts again on what the
// disk kept: everything, or a chance part of what was not synced. True when the import ended
// before the cut.
bool ImportWithThePowerCutAfter(TestDisk& disk, int steps, bool keep_all) {
  const int before = disk.steps();
  disk.CutPowerAfter(steps);
  ImportPendingFiles();
  const bool undisturbed = disk.steps() < before + steps;
  if (keep_all) {
    disk.RestartKeepingAll();
  } else {
    disk.RestartKeepingSome(static_cast<unsigned>(steps));
  }
  DiscardQueuedMessages();
  EXPECT_TRUE(RecoverJournal());
  EXPECT_TRUE(OpenDictionaryTables());
  return undisturbed;
}

class DataPacketImportTest : public testing::Test {
 protected:
  DataPacketImportTest() {
    ProgramSettings.SetString(kPartnerSigningPhraseKey, kPhrase);
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_TRUE(gtrlmcli.Insert({.code = 3, .name = "Old Client"}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 10, .name = "Bread"}));
    EXPECT_TRUE(gtrlmcli.Save() && gtrlmart.Save());
  }
  ~DataPacketImportTest() override { DiscardQueuedMessages(); }

  TemporarySite site;
};

TEST_F(DataPacketImportTest, ASignedPacketAddsItsClientOnceAndGoes) {
  site.Write("files/import/a.002", Packet(ClientTable()));
  ImportPendingFiles();

  EXPECT_EQ(gtrlmcli.RowOrEmpty(7).name, "Test Client");
  EXPECT_EQ(gtrlmcli.RowOrEmpty(3).name, "Old Client");
  EXPECT_FALSE(site.Has("files/import/a.002"));
  EXPECT_FALSE(site.Has("files/import/a.002.bad"));
  EXPECT_TRUE(QueuedTexts().empty());
}

TEST_F(DataPacketImportTest, AnEditedPacketChangesNothingAndIsKeptAndTold) {
  // The product table comes after the clients and is signed well: the refused table stops the rest.
  site.Write("files/import/a.002", Packet(ClientTable(true) + ProductTable()));
  ImportPendingFiles();

  EXPECT_FALSE(gtrlmcli.ExistsByKey(7));
  EXPECT_FALSE(gtrlmcli.ExistsByKey(71));
  EXPECT_EQ(gtrlmcli.size(), 1);
  EXPECT_EQ(gtrlmart.RowOrEmpty(10).name, "Bread");
  EXPECT_FALSE(gtrlmart.ExistsByKey(50));
  EXPECT_FALSE(site.Has("files/import/a.002"));
  EXPECT_THAT(site.Read("files/import/a.002.bad"), HasSubstr("Test Client"));
  const std::vector<std::string> told = QueuedTexts();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_THAT(told[0], HasSubstr("client"));
  EXPECT_THAT(told[0], HasSubstr("a.002"));

  // The file kept aside is not taken again.
  ImportPendingFiles();
  EXPECT_FALSE(gtrlmcli.ExistsByKey(7));
}

TEST_F(DataPacketImportTest, AMissingUsualFileIsNoError) {
  ImportPendingFiles();
  EXPECT_TRUE(QueuedTexts().empty());
  EXPECT_TRUE(LastImportTicks().has_value());
}

TEST_F(DataPacketImportTest, AFileThatIsNoPacketIsWarnedAboutAndWritesNothing) {
  site.Write("files/import/import.002", "<other>" + ClientTable() + "</other>");
  ImportPendingFiles();
  EXPECT_FALSE(gtrlmcli.ExistsByKey(7));
  EXPECT_THAT(QueuedTexts(), testing::ElementsAre("No <DATAPACKET> tag on file"));
}

TEST_F(DataPacketImportTest, ActionsChooseTheModeAndTheTarget) {
  EXPECT_TRUE(gtrlmart.Insert({.code = 11, .name = "Wine"}));
  EXPECT_TRUE(gtrlmart.Save());
  // Actions are written unsigned by partners.
  const std::string actions =
      "<tableactions><metadata><source>STRING(20)</source><action>STRING(20)</action>"
      "<target>STRING(20)</target></metadata><rowset><row><source>x</source><action>delete"
      "</action><target>gtrlmart</target></row></rowset></tableactions>";
  site.Write("files/import/b.002",
             Packet(actions + SignedTable("x", {{"code", "INTEGER"}}, {{"10"}})));
  ImportPendingFiles();
  EXPECT_FALSE(gtrlmart.ExistsByKey(10));
  EXPECT_TRUE(gtrlmart.ExistsByKey(11));

  // Without an action a table replaces its target, the clients excepted.
  site.Write("files/import/c.002", Packet(ProductTable()));
  ImportPendingFiles();
  EXPECT_EQ(gtrlmart.size(), 1);
  EXPECT_TRUE(gtrlmart.ExistsByKey(50));
}

TEST_F(DataPacketImportTest, SpecialTablesAreConverted) {
  EXPECT_TRUE(gtrltloc.Insert({.code = 1, .description = "Bar"}));
  EXPECT_TRUE(gtrltloc.Save());
  const std::string areas = BarAreaTable();
  const std::string settings = BarSettingTable();
  const std::string params = SignedTable(
      "param", {{"param_type", "STRING(4)"}, {"code", "STRING(10)"}, {"description", "STRING(20)"}},
      {{"GDSM", "3,4", "10"}, {"TIVA", "9", "Nine"}});
  site.Write("files/import/d.002", Packet(settings + areas + params));
  ImportPendingFiles();

  EXPECT_EQ(FindConfigText("LOCLIM", 1), "40");
  EXPECT_EQ(gtrltali.RowOrEmpty(-1).nome, "Stool");
  const AreaRow bar = gtrltloc.RowOrEmpty(1);
  EXPECT_TRUE(bar.mloc_autf.Has(AreaOption::kTakeAway));
  EXPECT_TRUE(bar.mloc_autf.Has(AreaOption::kAllocateTablesDynamically));
  EXPECT_TRUE(
      gtrltprm.ExistsByKey(std::string(param::kDiscountMatrix), FormatMatrixCellCode(3, 4)));
  EXPECT_EQ(gtrltprm.RowOrEmpty(std::string("TIVA"), std::string("9")).description, "Nine");
  EXPECT_TRUE(QueuedTexts().empty());

  // A special table written any other way is refused and skipped.
  const std::string actions =
      "<tableactions><metadata><source>STRING(20)</source><action>STRING(20)</action>"
      "<target>STRING(20)</target></metadata><rowset><row><source>tablename</source><action>"
      "INSERT_UPDATE</action><target>tablename</target></row></rowset></tableactions>";
  site.Write(
      "files/import/e.002",
      Packet(actions + SignedTable("tablename", {{"local", "INTEGER"}, {"nome", "STRING(31)"}},
                                   {{"5", "Room"}})));
  ImportPendingFiles();
  EXPECT_FALSE(gtrltali.ExistsByKey(5));
  EXPECT_THAT(QueuedTexts(), testing::ElementsAre("Action not supported for table"));
}

TEST_F(DataPacketImportTest, ImportedPaymentMethodsGetTheHiddenOne) {
  site.Write("files/import/f.002",
             Packet(SignedTable("paymentmethod", {{"code", "INTEGER"}, {"name", "STRING(30)"}},
                                {{"1", "Cash"}})));
  ImportPendingFiles();
  EXPECT_EQ(paymentmethod.RowOrEmpty(1).name, "Cash");
  EXPECT_TRUE(paymentmethod.RowOrEmpty(100000).deleted);
}

// Tables whose rows the target refuses, for want of its key: the packet stops at it, the tables
// before it stay written, and the file is kept and the refusal told.
TEST_F(DataPacketImportTest, ATableThatTheTargetRefusesStopsThePacketWhichIsKeptAndTold) {
  struct Case {
    std::string refused;
    std::string table;
  };
  const std::vector<Case> cases = {
      {"product", SignedTable("product", {{"name", "STRING(40)"}}, {{"Soup"}})},
      {"param", SignedTable("param", {{"description", "STRING(20)"}}, {{"Nine"}})},
      // A quantity too wide for its field, in a table that is merged into its target.
      {"autoproduct",
       SignedTable("autoproduct",
                   {{"code", "INTEGER"}, {"product_code", "INTEGER"}, {"qnt", "FLOAT"}},
                   {{"-1", "10", "123456"}})},
      // A dish planned for a placeholder whose code the sold products cannot hold.
      {"daily",
       SignedTable(
           "daily",
           {{"days", "INTEGER"}, {"source_product", "INTEGER"}, {"dest_product", "INTEGER"}},
           {{"0", "999500", "50"}})},
  };
  for (const Case& refused : cases) {
    TemporarySite other;
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_TRUE(gtrlmart.Insert({.code = 10, .name = "Bread"}) && gtrlmart.Save());
    // The clients go before the products and after the parameters; the payment methods last.
    const std::string methods = SignedTable(
        "paymentmethod", {{"code", "INTEGER"}, {"name", "STRING(30)"}}, {{"1", "Cash"}});
    other.Write("files/import/a.002", Packet(ClientTable() + refused.table + methods));
    ImportPendingFiles();

    EXPECT_EQ(gtrlmcli.ExistsByKey(7), refused.refused != "param") << refused.refused;
    EXPECT_EQ(gtrlmart.RowOrEmpty(10).name, "Bread") << refused.refused;
    EXPECT_FALSE(paymentmethod.ExistsByKey(1)) << refused.refused;
    EXPECT_FALSE(other.Has("files/import/a.002"));
    EXPECT_THAT(other.Read("files/import/a.002.bad"), HasSubstr("Cash")) << refused.refused;
    const std::vector<std::string> told = QueuedTexts();
    ASSERT_FALSE(told.empty()) << refused.refused;
    EXPECT_THAT(told.back(), HasSubstr("table " + refused.refused + " "));
    EXPECT_THAT(told.back(), HasSubstr("a.002"));
    EXPECT_FALSE(AnImportIsUnderWay("files\\import\\*.002")) << refused.refused;
  }
}

// A packet that cannot be set aside before its tables are written is not imported: it stays where
// it is, for a later pass, and the operator hears of it once.
TEST_F(DataPacketImportTest, APacketThatCannotBeSetAsideStaysAndIsNotImported) {
  for (const bool readable : {true, false}) {
    TemporarySite other;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    const std::string packet = readable ? Packet(ClientTable()) : std::string("<datapacket><cli");
    other.Write("files/import/a.002", packet);
    disk.FailRenames();
    ImportPendingFiles();
    std::vector<std::string> told = QueuedTexts();
    ImportPendingFiles();
    const std::vector<std::string> again = QueuedTexts();
    told.insert(told.end(), again.begin(), again.end());

    EXPECT_FALSE(gtrlmcli.ExistsByKey(7)) << readable;
    EXPECT_EQ(other.Read("files/import/a.002"), packet) << readable;
    // An unreadable one is also told why it could not be read.
    EXPECT_THAT(told, testing::Contains(HasSubstr("a.002")).Times(1)) << readable;

    disk.Repair();
    ImportPendingFiles();
    EXPECT_EQ(gtrlmcli.ExistsByKey(7), readable);
    EXPECT_FALSE(other.Has("files/import/a.002"));
    DiscardQueuedMessages();
  }
}

// While a packet that is in cannot be removed yet, no other is begun, and none is lost: the
// record of the tables that are in follows one packet at a time.
TEST_F(DataPacketImportTest, APacketDroppedInWhileAnotherIsUnderWayIsTakenAfterIt) {
  TemporarySite other;
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  ASSERT_TRUE(RegisterTableDictionary());
  other.Write("files/import/a.002", Packet(ClientTable()));
  other.Write("files/import/b.002", Packet(ProductTable()));
  disk.FailRemovals();
  ImportPendingFiles();
  EXPECT_TRUE(gtrlmcli.ExistsByKey(7));
  EXPECT_FALSE(gtrlmart.ExistsByKey(50));
  EXPECT_TRUE(other.Has("files/import/b.002"));
  DiscardQueuedMessages();

  disk.Repair();
  ImportPendingFiles();
  EXPECT_EQ(gtrlmcli.RowOrEmpty(7).name, "Test Client");
  EXPECT_TRUE(gtrlmart.ExistsByKey(50));
  EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{});
  EXPECT_EQ(QueuedTexts(), std::vector<std::string>{});
}

// A packet found under way whose record speaks of no table of it, or cannot be read, is kept for
// the operator and told, and nothing of it is written: nobody knows which of its tables are in.
TEST_F(DataPacketImportTest, APacketUnderWayWithoutItsRecordIsKeptAndTold) {
  struct Case {
    std::string record;
    bool goes_on;
  };
  const std::vector<Case> cases = {
      {"files\\import\\a.002.run\n0\n", true},   {"", false},
      {"files\\import\\b.002.run\n0\n", false},  {"files\\import\\a.002.run\n", false},
      {"files\\import\\a.002.run\nx1\n", false}, {"files\\import\\a.002.run\n-1\n", false},
  };
  for (const Case& kept : cases) {
    TemporarySite other;
    ASSERT_TRUE(RegisterTableDictionary());
    other.Write("files/import/a.002.run", Packet(ClientTable()));
    if (!kept.record.empty()) other.Write("temp/import.run", kept.record);
    ImportPendingFiles();

    EXPECT_EQ(gtrlmcli.ExistsByKey(7), kept.goes_on) << kept.record;
    EXPECT_FALSE(other.Has("files/import/a.002.run")) << kept.record;
    EXPECT_EQ(other.Has("files/import/a.002.bad"), !kept.goes_on) << kept.record;
    const std::vector<std::string> told = QueuedTexts();
    if (kept.goes_on) {
      EXPECT_EQ(told, std::vector<std::string>{});
    } else {
      EXPECT_THAT(other.Read("files/import/a.002.bad"), HasSubstr("Test Client"));
      EXPECT_THAT(told, testing::Contains(HasSubstr("a.002.bad"))) << kept.record;
    }
  }
}

// A full disk refuses no table: what the server holds in its journal is told and kept, what it
// cannot take waits, and a later pass with room takes the rest of the packet, once.
TEST_F(DataPacketImportTest, AFullDiskRefusesNoTableAndALaterPassTakesTheRest) {
  TemporarySite other;
  TestDisk disk;
  ASSERT_TRUE(RecoverJournal());
  ASSERT_TRUE(RegisterTableDictionary());
  const std::string packet = Packet(ClientTable() + ProductTable());
  other.Write("files/import/a.002", packet);
  disk.FillUpAfter(0);
  ImportPendingFiles();

  EXPECT_THAT(QueuedTexts(),
              testing::Each("The changes could not be stored: the disk is full or failing."));
  EXPECT_FALSE(other.Has("files/import/a.002.bad"));
  other.Write("files/import/b.002", packet);
  ImportPendingFiles();
  EXPECT_TRUE(other.Has("files/import/b.002")) << "no packet is begun while one waits";
  DiscardQueuedMessages();

  disk.Repair();
  ImportPendingFiles();
  EXPECT_TRUE(QueuedTexts().empty());
  EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{});
  disk.RestartKeepingAll();
  ASSERT_TRUE(RecoverJournal());
  ASSERT_TRUE(OpenDictionaryTables());
  EXPECT_EQ(gtrlmcli.RowOrEmpty(7).name, "Test Client");
  EXPECT_TRUE(gtrlmart.ExistsByKey(50));
}

// A refused packet of a name that was refused before is kept beside the earlier one.
TEST_F(DataPacketImportTest, ARefusedPacketKeepsTheOneRefusedBeforeUnderItsName) {
  site.Write("files/import/a.002.bad", "earlier");
  site.Write("files/import/a.002", Packet(ClientTable(true)));
  ImportPendingFiles();
  site.Write("files/import/a.002", "<datapacket><cli");
  ImportPendingFiles();

  EXPECT_EQ(site.Read("files/import/a.002.bad"), "earlier");
  EXPECT_THAT(site.Read("files/import/a.002.2.bad"), HasSubstr("Test Client"));
  EXPECT_EQ(site.Read("files/import/a.002.3.bad"), "<datapacket><cli");
  EXPECT_FALSE(site.Has("files/import/a.002"));
  const std::vector<std::string> told = QueuedTexts();
  ASSERT_FALSE(told.empty());
  EXPECT_THAT(told[0], HasSubstr("a.002.2.bad"));
}

// However the program is stopped while it imports, a packet is taken at most once: a client that
// was changed after the packet came in keeps its change.
TEST_F(DataPacketImportTest, APacketIsImportedOnceWhereverTheProgramStops) {
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_TRUE(gtrlmcli.Insert({.code = 3, .name = "Old Client"}) && gtrlmcli.Save());
    stopped.Write("files/import/a.002", Packet(ClientTable() + ProductTable()));
    const int before = disk.steps();
    disk.CutPowerAfter(steps);
    ImportPendingFiles();
    const bool undisturbed = disk.steps() < before + steps;
    disk.RestartKeepingAll();
    DiscardQueuedMessages();
    ASSERT_TRUE(OpenDictionaryTables());

    // Started again: what is left is imported, if anything.
    ImportPendingFiles();
    EXPECT_FALSE(stopped.Has("files/import/a.002")) << steps;
    EXPECT_EQ(gtrlmcli.RowOrEmpty(3).name, "Old Client") << steps;
    if (gtrlmcli.ExistsByKey(7)) {
      ASSERT_TRUE(gtrlmcli.Update({.code = 7, .name = "Changed Here"}) && gtrlmcli.Save());
    }
    ImportPendingFiles();
    if (gtrlmcli.ExistsByKey(7)) {
      EXPECT_EQ(gtrlmcli.RowOrEmpty(7).name, "Changed Here") << steps;
    }
    if (undisturbed) {
      EXPECT_TRUE(gtrlmart.ExistsByKey(50));
      EXPECT_FALSE(stopped.Has("files/import/a.002.bad"));
      break;
    }
  }
}

// A packet of a name that was imported before is taken whole, wherever the program stops: the
// record of the earlier one never counts its tables as in.
TEST_F(DataPacketImportTest, APacketOfANameImportedBeforeIsTakenWholeWhereverItStops) {
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    stopped.Write("files/import/a.002", Packet(ClientTable()));
    ImportPendingFiles();
    ASSERT_TRUE(gtrlmcli.ExistsByKey(7));
    stopped.Write("files/import/a.002", Packet(ProductTable()));
    const bool undisturbed = ImportWithThePowerCutAfter(disk, steps, true);

    ImportPendingFiles();
    EXPECT_EQ(gtrlmart.RowOrEmpty(50).name, "Soup") << steps;
    EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{}) << steps;
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{}) << steps;
    if (undisturbed) break;
  }
}

// A power cut at every step of an import of three tables, and a start after it: each table is
// written exactly once, the ones that were in before the cut not again, and the packet goes.
TEST_F(DataPacketImportTest, EveryTableOfAPacketIsImportedExactlyOnceWhereverThePowerIsCut) {
  const std::string params = SignedTable(
      "param", {{"param_type", "STRING(4)"}, {"code", "STRING(10)"}, {"description", "STRING(20)"}},
      {{"TIVA", "9", "Nine"}});
  const std::string packet = Packet(ClientTable() + ProductTable() + params);
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_TRUE(gtrlmart.Insert({.code = 10, .name = "Bread"}) && gtrlmart.Save());
    stopped.Write("files/import/a.002", packet);
    const bool undisturbed = ImportWithThePowerCutAfter(disk, steps, false);

    // What is in before the start is changed here: a second write of its table would undo that.
    const bool client_in = gtrlmcli.ExistsByKey(7);
    const bool product_in = gtrlmart.ExistsByKey(50);
    const bool param_in = gtrltprm.ExistsByKey(std::string("TIVA"), std::string("9"));
    if (client_in) {
      ASSERT_TRUE(gtrlmcli.Update({.code = 7, .name = "Changed Here"}));
    }
    if (product_in) {
      ASSERT_TRUE(gtrlmart.Update({.code = 50, .name = "Changed Here"}));
    }
    if (param_in) {
      ASSERT_TRUE(
          gtrltprm.Update({.param_type = "TIVA", .code = "9", .description = "Changed Here"}));
    }
    ASSERT_TRUE(gtrlmcli.Save() && gtrlmart.Save() && gtrltprm.Save());

    ImportPendingFiles();
    EXPECT_EQ(gtrlmcli.RowOrEmpty(7).name, client_in ? "Changed Here" : "Test Client") << steps;
    EXPECT_EQ(gtrlmart.RowOrEmpty(50).name, product_in ? "Changed Here" : "Soup") << steps;
    EXPECT_EQ(gtrltprm.RowOrEmpty(std::string("TIVA"), std::string("9")).description,
              param_in ? "Changed Here" : "Nine")
        << steps;
    EXPECT_FALSE(gtrlmart.ExistsByKey(10)) << steps;
    EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{}) << steps;
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{}) << steps;
    if (undisturbed) break;
  }
}

// The areas' several writes and their settings are each in whole or not at all wherever the power
// is cut, and the settings go in after the areas, which set the option words anew, and never
// before them.
TEST_F(DataPacketImportTest, AreasAndTheirSettingsAreEachInWholeWhereverThePowerIsCut) {
  const std::string areas = BarAreaTable();
  const std::string settings = BarSettingTable();
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    ASSERT_TRUE(gtrltloc.Insert({.code = 1, .description = "Bar"}) && gtrltloc.Save());
    stopped.Write("files/import/a.002", Packet(settings + areas));
    const bool undisturbed = ImportWithThePowerCutAfter(disk, steps, false);

    const bool areas_in = gtrltali.ExistsByKey(-1);
    const bool settings_in = localsetting.size() > 0;
    EXPECT_EQ(FindConfigText("LOCLIM", 1) == "40", areas_in) << steps;
    EXPECT_EQ(gtrltloc.RowOrEmpty(1).mloc_autf.Has(AreaOption::kTakeAway), areas_in) << steps;
    EXPECT_EQ(gtrltloc.RowOrEmpty(1).mloc_autf.Has(AreaOption::kAllocateTablesDynamically),
              settings_in)
        << steps;
    EXPECT_TRUE(areas_in || !settings_in) << steps;

    ImportPendingFiles();
    EXPECT_EQ(gtrltali.RowOrEmpty(-1).nome, "Stool") << steps;
    EXPECT_EQ(FindConfigText("LOCLIM", 1), "40") << steps;
    EXPECT_TRUE(gtrltloc.RowOrEmpty(1).mloc_autf.Has(AreaOption::kTakeAway)) << steps;
    EXPECT_TRUE(gtrltloc.RowOrEmpty(1).mloc_autf.Has(AreaOption::kAllocateTablesDynamically))
        << steps;
    EXPECT_EQ(localsetting.size(), 1) << steps;
    EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{}) << steps;
    EXPECT_EQ(QueuedTexts(), std::vector<std::string>{}) << steps;
    if (undisturbed) break;
  }
}

// The dishes of the current meal follow an imported daily plan wherever the power is cut: a start
// that finds the plan in sells the planned dish.
TEST_F(DataPacketImportTest, AnImportedDailyPlanSellsItsDishWhereverThePowerIsCut) {
  const std::string plan = SignedTable(
      "daily", {{"days", "INTEGER"}, {"source_product", "INTEGER"}, {"dest_product", "INTEGER"}},
      {{"0", "10", "50"}});
  for (int steps = 0;; ++steps) {
    TemporarySite stopped;
    TestDisk disk;
    ASSERT_TRUE(RecoverJournal());
    ASSERT_TRUE(RegisterTableDictionary());
    stopped.Write("files/import/a.002", Packet(plan));
    const bool undisturbed = ImportWithThePowerCutAfter(disk, steps, false);

    ImportPendingFiles();
    ASSERT_EQ(gtrldiar.RowsWithKey(0).size(), 1u) << steps;
    const std::vector<AutoProductRow> placed = gtrltaut.RowsWithKey(10 + kDailyPlaceholderOffset);
    ASSERT_EQ(placed.size(), 1u) << steps;
    EXPECT_EQ(placed[0].product_code, 50) << steps;
    EXPECT_EQ(NetListDirectory("files\\import\\*.*"), std::vector<std::string>{}) << steps;
    if (undisturbed) break;
  }
}

}  // namespace
