/*
 * Renders print jobs on the generic printer and compares the bytes that reach its port. A job is a
 * run of texts and codes; the printer converts texts to its code page and replaces a code by the
 * sequence its settings hold. The bench joins printer and port, and the helper fills in the
 * settings before it starts the printer. Later tests add barcodes, stored logos and the drawer and
 * display that are connected through the printer.
 */
#include "printing/printers/generic_printer.h"

#include <gmock/gmock.h>

#include "core/code_page.h"
#include "core/error_queue.h"
#include "printing/printer_bitmap.h"
#include "support/printer_bench.h"

namespace {

using namespace std::string_literals;

using testing::HasSubstr;

class GenericPrinter : public DeviceSite {
 protected:
  // A printer whose line feed is 0A and whose end of document cuts, started.
  PrinterOnPort<Device01010001>& Started(
      std::initializer_list<std::pair<std::string, std::string>> keys = {}) {
    // The caller's keys come last and so override the defaults. A test may call this again to
    // start the same printer with other keys.
    DriverInfo& settings = bench.printer->settings;
    GenericPrinterDefaults(settings);
    settings.SetText("SPEC8", "0A");
    settings.SetText("SPEC14", "1D5601");
    for (const auto& [key, value] : keys) settings.SetText(key, value);
    bench.printer->Start();
    return bench;
  }

  PrinterOnPort<Device01010001> bench{3};
};

TEST_F(GenericPrinter, SendsTheTextAndTheSequenceOfEachCode) {
  Started();
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddText("Soup");
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kEndDocument);
  bench.Queue(job);

  // The line feed comes from SPEC8 and the last three bytes from SPEC14. The start of the document
  // has no sequence here and sends nothing.
  EXPECT_EQ(bench.PrintAll(), "Soup\x0A\x1D\x56\x01");
  EXPECT_TRUE(bench.printer->queue().empty());
}

TEST_F(GenericPrinter, SendsAColourChangeOnlyAtTheNextLineStartWhenTheSettingSaysSo) {
  PrintJob job;
  job.AddText("A");
  job.AddCodeByte(PrintJobCode::kEmphasis);
  job.AddText("B");
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddText("C");
  // SPEC1 is "R" in hexadecimal. With the setting at 1 the change asked for between A and B waits
  // until after the line feed; with 0 it goes out at once.
  const struct {
    std::string setting;
    std::string sent;
  } cases[] = {
      {"1", "AB\nRC"},
      {"0", "ARB\nC"},
  };
  for (const auto& test : cases) {
    Started({{"CCOLORNL", test.setting}, {"SPEC1", "52"}, {"SPEC2", "4B"}});
    bench.printer->Render(job, false);
    EXPECT_EQ(bench.Sent(), test.sent) << test.setting;
  }
}

TEST_F(GenericPrinter, SendsAColourWaitingAtTheLineStartBeforeAnyOutput) {
  PrintJob job;
  job.AddCodeByte(PrintJobCode::kEmphasis);
  job.AddCodeByte(PrintJobCode::kBarcode);
  job.AddText("1");
  job.AddText("x");
  Started({{"SPEC1", "52"}, {"ESCPOS_BARCODE", "1"}});
  bench.printer->Render(job, false);
  // A barcode counts as output, so the colour goes out ahead of it. The length 3 covers "{B1", and
  // the "x" behind it is ordinary text again.
  EXPECT_EQ(bench.Sent(), "R\x1D\x6B\x49\x03{B1x");
}

TEST_F(GenericPrinter, TurnsUnderlinesIntoADashedRuleWhenAskedAndCutsLongTexts) {
  Started({{"TRACEJADO", "1"}, {"COLUMNS", "120"}, {"SPEC5", "1B2D01"}});
  PrintJob job;
  job.AddCodeByte(PrintJobCode::kUnderline);
  job.AddText(std::string(300, 'x'));
  job.AddCodeByte(PrintJobCode::kRule);
  job.AddText("y");
  bench.printer->Render(job, false);

  // The text stops at 255 of its 300 characters. The rule has 80 dashes although COLUMNS is 120,
  // and SPEC5 is not sent because the dashes take the underline's place.
  EXPECT_EQ(bench.Sent(), std::string(255, 'x') + std::string(80, '-') + "\ny");
  EXPECT_EQ(bench.printer->state, device_state::kBusy);
}

TEST_F(GenericPrinter, ConvertsTextsToItsCodePageButNotTheTestPageDump) {
  Started({{"CODEPAGE", "8859-15"}});
  PrintJob job;
  job.AddText("\x87");  // A c with cedilla in the program's own page.
  bench.printer->Render(job, false);
  // The c with cedilla is 0x87 in the program's page and 0xE7 in the printer's.
  EXPECT_EQ(bench.Sent(), "\xE7");

  bench.printer->PrintTestPage();
  const std::string page = bench.Sent();
  EXPECT_THAT(page, HasSubstr("PRINTER TEST PAGE"));
  EXPECT_THAT(page, HasSubstr("PRINTER: Kitchen\n"));
  // Each row gives its first code in hexadecimal and decimal, then the raw characters. Converting
  // them would hide which character the printer has at which code.
  EXPECT_THAT(page, HasSubstr("80 128 \x80\x81\x82"));
  EXPECT_THAT(page, HasSubstr("E0 224 \xE0"));
}

TEST_F(GenericPrinter, AccentsAndTheEuroSignReachThePrinterInItsOwnCodePage) {
  struct Case {
    std::string page;
    std::string sent;
  };
  // Pages without a character get a plain letter instead: ASCII turns the cedilla into "c" and the
  // euro sign into "E".
  for (const Case& c : {Case{"858", "A\x87orda 2.50 \xD5"}, Case{"8859-15", "A\xE7orda 2.50 \xA4"},
                        Case{"ascii", "Acorda 2.50 E"}}) {
    Started({{"CODEPAGE", c.page}});
    PrintJob job;
    job.AddText("Açorda 2.50 €"_own);
    bench.printer->Render(job, false);
    EXPECT_EQ(bench.Sent(), c.sent) << c.page;
  }
}

TEST_F(GenericPrinter, SendsBarcodesAsCommandsOrAsPictures) {
  PrintJob job;
  job.AddCodeByte(PrintJobCode::kBarcode);
  job.AddText(" 123456 ");
  Started({{"ESCPOS_BARCODE", "1"}});
  bench.printer->Render(job, false);
  // The blanks around the digits are dropped. Set C packs two digits into a byte, so 12, 34 and 56
  // become 0C, 22 and 38; with "{C" before them the length is 5.
  EXPECT_EQ(bench.Sent(), "\x1D\x6B\x49\x05\x7B\x43\x0C\x22\x38");

  Started({{"ESCPOS_BARCODE", "0"}, {"BMP_DRIVER", "EPSON-SLIP"}});
  bench.printer->Render(job, false);
  // A 237 dots wide picture, 24 rows high: three bands of column graphics.
  const std::string picture = bench.Sent();
  // A band is 5 bytes of command, 200 columns and 3 bytes to end it. The command gives the width
  // as C8 00, which is 200, so the 237 dots are cut at the right.
  EXPECT_EQ(picture.size(), 3u * (5 + 200 + 3));
  EXPECT_TRUE(picture.starts_with("\x1B\x2A\x00\xC8\x00"s));
}

TEST_F(GenericPrinter, StoresItsLogosAtStartAndPrintsThemFromItsMemory) {
  for (int slot : {10, 12, 13}) {
    gtrl_bitmap logo(8, 8, PixelFormat::kIndexed);
    PrinterLogoTable()[static_cast<std::size_t>(slot)] = std::make_unique<PrBitmap>(logo);
  }
  Started({{"BMP_NOT_CACHE", "0"}, {"BMP_SIZE", "1"}, {"BMP_DRIVER", "EPSON-T"}});
  const std::string stored = bench.Sent();
  EXPECT_TRUE(stored.starts_with("\x1C\x71\x03"));
  // Three definitions of 34 bytes across (the logo centred on 528 dots) by one group of 8 rows,
  // each behind its size.
  EXPECT_EQ(stored.size(), 3u + 3 * (4 + 34 * 8));

  PrintJob job;
  job.AddCodeByte(LogoCode(2));
  job.AddCodeByte(LogoCode(1));  // No logo in that slot: nothing.
  bench.printer->Render(job, false);
  // A short command with the number of a stored picture is enough; the dots are not sent again.
  EXPECT_EQ(bench.Sent(), "\x1C\x70\x03\x00"s);
  // The table is shared by all printers, so logos left in it would be stored by those started in
  // later tests.
  for (auto& logo : PrinterLogoTable()) logo.reset();
}

TEST_F(GenericPrinter, OpensItsDrawersAndPassesTheirStatusAndTheDisplayOn) {
  Started({{"SPEC9", "1B7000327D"}});
  auto drawer = std::make_shared<BiDirBuffer>();
  auto display = std::make_shared<BiDirBuffer>();
  // The printer is the provider for what hangs on it, while it is itself the consumer of the pipe
  // to its port. Output 0 takes the drawer and output 2 the display.
  bench.printer->outputs()[0].emplace(drawer, DeviceLink::Side::kProvider);
  bench.printer->outputs()[2].emplace(display, DeviceLink::Side::kProvider);

  const std::uint8_t open = 1, status = 2;
  drawer->to_provider.Write({&open, 1}, nullptr, nullptr);
  EXPECT_FALSE(bench.printer->Poll());
  // The drawer's byte 1 is not passed on; the printer sends its own SPEC9 sequence instead.
  EXPECT_EQ(bench.Sent(), "\x1B\x70\x00\x32\x7D"s);

  drawer->to_provider.Write({&status, 1}, nullptr, nullptr);
  bench.printer->Poll();
  EXPECT_EQ(bench.Sent(), "\x1D\x61\xFF");
  // The two replies differ in bit 2 alone: 0x14 has it set and reaches the drawer as 1, 0x10 has
  // it clear and arrives as 0.
  for (const std::uint8_t reply : {0x14, 0x10}) {
    bench.pipe->to_consumer.Write({&reply, 1}, nullptr, nullptr);
    bench.printer->Poll();
  }
  EXPECT_EQ(drawer->to_consumer.ReadByte(), 1);
  EXPECT_EQ(drawer->to_consumer.ReadByte(), 0);

  display->to_provider.Write(AsBytes("AB"), nullptr, nullptr);
  EXPECT_FALSE(bench.printer->Poll());
  // One block selects the display, one holds its text and one selects the printer again. They are
  // counted before the next line reads them away.
  EXPECT_EQ(bench.pipe->to_provider.count(), 3u);
  EXPECT_EQ(bench.Sent(),
            "\x1B\x3D\x02"
            "AB\x1B\x3D\x01");
}

TEST_F(GenericPrinter, SendsNothingForCodesWithoutASequence) {
  // Started without the helper, so no sequences are set and even the line feeds between the texts
  // vanish.
  bench.printer->Start();
  bench.printer->Render(Ticket({"Soup", "Wine"}), false);
  EXPECT_EQ(bench.Sent(), "SoupWine");
}

TEST_F(GenericPrinter, PrintsTheRestOfAJobWhoseBitmapFileIsMissingOrNotMonochrome) {
  Started({{"BMP_DRIVER", "EPSON"}});
  const Bytes colour = gtrl_bitmap(8, 8).ToBmp();
  site.Write("config/colour.bmp", AsText(colour));
  PrintJob job;
  job.AddText("A");
  for (const std::string_view file : {"config/missing.bmp", "config/colour.bmp"}) {
    // The text behind this code is a file name and is used up by it, even when the picture fails,
    // so it must not appear on paper.
    job.AddCodeByte(PrintJobCode::kBitmapFile);
    job.AddText(file);
  }
  job.AddText("B");
  bench.printer->Render(job, false);

  EXPECT_EQ(bench.Sent(), "AB");
  EXPECT_EQ(
      TakeQueuedMessage(),
      (QueuedMessage{ErrorType::kBitmap, "File does not contain a valid monochrome bitmap."}));
}

}  // namespace
