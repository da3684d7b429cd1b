/*
 * Builds print jobs call by call and checks the byte chunks they form, the plain lines they render
 * to, and the stream they are saved as. A job is a row of chunks, each holding one-byte codes and
 * text runs with a two-byte length in front. The tests write the expected bytes out by hand, so a
 * change of the byte format shows here at once. The later tests send a job through Serialize and
 * Deserialize, or walk it with the item reader.
 */
#include "printing/print_job.h"

#include <gmock/gmock.h>

#include "core/sml.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::uint8_t kStart = 0x8C;
constexpr std::uint8_t kLf = 0x87;

// The length goes high byte first, so "AB" gives 0, 2, 'A', 'B'.
Bytes TextRun(std::string_view text) {
  return ByteWriter()
      .U8(static_cast<std::uint8_t>(text.size() >> 8))
      .U8(static_cast<std::uint8_t>(text.size() & 0xff))
      .Append(AsBytes(text))
      .Take();
}

// The start code brings three more bytes and fills chunk 0 alone. The emphasis code does not split
// a chunk; the line feed after "C" does, so "D" opens chunk 2.
TEST(PrintJob, StartsANewChunkAfterTheFirstPieceAndAfterEachLineFeed) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddText("AB");
  job.AddCodeByte(PrintJobCode::kEmphasis);
  job.AddLine("C");
  job.AddText("D");

  ASSERT_EQ(job.chunks().size(), 3u);
  EXPECT_THAT(job.chunks()[0], ElementsAre(kStart, 0x81, 0x85, 0x83));
  EXPECT_THAT(job.chunks()[1], ElementsAre(0, 2, 'A', 'B', 0x80, 0, 1, 'C', kLf));
  EXPECT_THAT(job.chunks()[2], ElementsAre(0, 1, 'D'));
  // Content alone is counted, 4 + 9 + 3, without the length that each chunk gets in the stream.
  EXPECT_EQ(job.data_bytes(), 16u);
}

TEST(PrintJob, ATextEndingInTheLineFeedByteDoesNotEndTheLine) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  // 0x87 is the line feed code, but here it lies inside a run. Looking at the last byte alone
  // would put "y" in a third chunk.
  job.AddText("x\x87");
  job.AddText("y");

  EXPECT_EQ(job.chunks().size(), 2u);
}

TEST(PrintJob, StartDocumentEmptiesAUsedJobButKeepsItsSettings) {
  PrintJob job;
  job.settings.process_number = 77;
  job.AddLine("old");
  // The header is still waiting for its first row, so the new document must drop it too.
  job.SetTableHeader("pending");
  job.AddCode(PrintJobCode::kStartDocument);

  EXPECT_EQ(job.chunks().size(), 1u);
  EXPECT_EQ(job.settings.process_number, 77);
  EXPECT_EQ(job.row_state(), PrintJob::RowState::kNone);
}

TEST(PrintJob, KeepsTextRunsWithinTheirLimits) {
  PrintJob job;
  job.AddText("");
  EXPECT_TRUE(job.empty());

  // The run is cut to 32767 bytes, 0x7FFF. Its first byte then stays below 0x80, apart from the
  // codes used here.
  job.AddText(std::string(40000, 'a'));
  ASSERT_EQ(job.chunks().size(), 1u);
  EXPECT_EQ(job.chunks()[0].size(), 2 + kMaxTextRun);
  EXPECT_EQ(job.chunks()[0][0], 0x7F);
  EXPECT_EQ(job.chunks()[0][1], 0xFF);
}

TEST(PrintJob, StartsANewChunkRatherThanOutgrowItsLengthField) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  const std::string long_text(30000, 'a');
  // Two runs of 30002 bytes make 60004. A third would make 90006, more than the 65535 of a
  // two-byte length, so it opens a new chunk without a line feed.
  for (int i = 0; i < 3; ++i) job.AddText(long_text);

  ASSERT_EQ(job.chunks().size(), 3u);
  EXPECT_EQ(job.chunks()[1].size(), 2 * 30002u);
  PrintJob copy;
  ASSERT_TRUE(copy.Deserialize(job.Serialize()));
  EXPECT_EQ(copy.chunks(), job.chunks());
}

struct FormattedCase {
  void (PrintJob::*add)(std::string_view);
  std::string_view text;
  Bytes expected;
};

TEST(PrintJob, FormatsCentredRightAndDoubleTexts) {
  // The line has 40 columns: (40 - 4) / 2 gives 18 blanks, and nothing is added on the right.
  // Double width leaves 20 columns, hence 8 blanks further down.
  const std::string centred_40 = std::string(18, ' ') + "ABCD";
  Bytes centred = TextRun(centred_40);
  centred.push_back(kLf);
  Bytes right = TextRun(std::string(36, ' ') + "WXYZ");
  Bytes double_centred = {0x82};
  const Bytes double_run = TextRun(std::string(8, ' ') + "ABCD");
  double_centred.insert(double_centred.end(), double_run.begin(), double_run.end());
  double_centred.insert(double_centred.end(), {0x83, kLf});
  const FormattedCase cases[] = {
      {&PrintJob::AddCentredLine, "ABCD", centred},
      {&PrintJob::AddRight, "WXYZ", right},
      {&PrintJob::AddDoubleCentredLine, "ABCD", double_centred},
  };
  for (const FormattedCase& test : cases) {
    PrintJob job;
    (job.*test.add)(test.text);
    Bytes content;
    for (const Bytes& chunk : job.chunks())
      content.insert(content.end(), chunk.begin(), chunk.end());
    EXPECT_EQ(content, test.expected) << test.text;
  }

  PrintJob job;
  // Width 10 gives (10 - 4) / 2 = 3 blanks. The text after it is longer than its width and keeps
  // its first 4 letters.
  job.AddCentredText("ABCD", 10);
  job.AddRightText("ABCDEFGH", 4);
  EXPECT_THAT(job.chunks()[0], ElementsAreArray(TextRun("   ABCD")));
  EXPECT_THAT(job.chunks()[1], ElementsAreArray(TextRun("ABCD")));
}

TEST(PrintJob, RendersSeparatorsTablesAndMultilineTextAsPlainLines) {
  PrintJob job;
  job.AddSeparatorLine(5);
  job.AddSeparatorLine(0);
  // The header is held back until the first row, then goes out with a dashed line below it.
  // EndTable adds the closing line.
  job.SetTableHeader("Item  Qty");
  job.AddTableRow("Soup    1");
  job.AddTableRow("Wine    2");
  job.EndTable();
  job.AddMultilineText("a\n\nb\x01");

  EXPECT_THAT(job.RenderTextLines(),
              ElementsAre(std::string(40, '-'), "- - - - - - - - - - - - - - - - - - - - ",
                          "Item  Qty", std::string(40, '-'), "Soup    1", "Wine    2",
                          std::string(40, '-'), "a", "", "b"));
  // The last line of a multiline text gets no line feed of its own.
  EXPECT_THAT(job.chunks().back(), ElementsAreArray(TextRun("b")));
}

TEST(PrintJob, DropsAHeaderWithoutRowsAtTheEndOfTheTable) {
  PrintJob job;
  job.SetTableHeader("Header");
  job.EndTable();

  EXPECT_TRUE(job.empty());
}

TEST(PrintJob, RendersDoubleSizeWithABlankBeforeEachLetter) {
  PrintJob job;
  job.AddDoubleLine("AB");

  EXPECT_THAT(job.RenderTextLines(), ElementsAre(" A B"));
}

TEST(PrintJob, ReadsBackWhatItSerialises) {
  PrintJob job;
  job.settings = {.printer = 3, .spool_sequence = 1002, .process_number = 9, .document_flag = 1};
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddLine("Soup");
  job.AddText("Wine");
  // 21 bytes of header, the start chunk of 4, "Soup" with its length and line feed, "Wine" with
  // its length, and 2 bytes of length for each of the three chunks.
  EXPECT_EQ(job.SerializedSize(), 21u + 4 + 7 + 6 + 2 * 3);

  const Bytes stream = job.Serialize();
  EXPECT_EQ(stream.size(), job.SerializedSize());
  PrintJob copy;
  EXPECT_EQ(copy.Deserialize(stream), stream.size());
  EXPECT_EQ(copy.chunks(), job.chunks());
  EXPECT_EQ(copy.settings, job.settings);
  EXPECT_EQ(copy.settings.chunk_count, 3);
}

TEST(PrintJob, RefusesAStreamThatRunsPastItsEnd) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddLine("Soup");
  Bytes stream = job.Serialize();
  stream.pop_back();

  PrintJob copy;
  // A refused stream must also clear what the job held before.
  copy.AddLine("left over");
  EXPECT_FALSE(copy.Deserialize(stream));
  EXPECT_TRUE(copy.empty());
  EXPECT_FALSE(copy.Deserialize(Bytes(20, 0)));

  // A count of chunks far beyond the data stops at the data.
  Bytes hostile = ByteWriter().U8(0).Zeros(16).U32(0xFFFFFFFF).U16(0).Take();
  EXPECT_FALSE(copy.Deserialize(hostile));
}

TEST(PrintItemReader, GivesNoMoreThanAChunkHolds) {
  PrintJob job;
  // The run claims 9 bytes and has 2. The reader stops at the chunk's end and still tells the
  // claimed length.
  job.AppendBytes(std::array<std::uint8_t, 4>{0x00, 0x09, 'a', 'b'});
  job.AppendBytes(std::array<std::uint8_t, 1>{0x9E});
  PrintItemReader reader(job);

  const std::optional<PrintItem> text = reader.Next();
  ASSERT_TRUE(text && text->is_text());
  EXPECT_EQ(text->text, "ab");
  EXPECT_EQ(text->stated_length, 9u);
  // The next item is a code, so this gives nothing and leaves the code for the call after it.
  EXPECT_FALSE(reader.NextTextRun());
  const std::optional<PrintItem> code = reader.Next();
  ASSERT_TRUE(code);
  EXPECT_TRUE(code->Is(PrintJobCode::kBarcode));
  EXPECT_FALSE(reader.Next());
}

TEST(PrintJob, BodyLinesLeaveOutTheStartAndTheEndDocumentChunks) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddLine("A");
  job.AddLine("B");
  EXPECT_EQ(job.BodyLineCount(), 2);
  job.AddCode(PrintJobCode::kEndDocument);
  EXPECT_EQ(job.BodyLineCount(), 2);
}

}  // namespace
