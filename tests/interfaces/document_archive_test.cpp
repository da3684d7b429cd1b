#include "interfaces/document_archive.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/print_job.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class DocumentArchive : public testing::Test {
 protected:
  DocumentArchive() {
    ApplyTerminalSettings(kServerTerminal);
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2024, 3, 15})), SetLogicDateResult::kSet);
    static_cast<void>(gtrlsc01.InsertOrUpdate({.tipo = "DOCARQ", .valor = 1}));
    job.AddCode(PrintJobCode::kStartDocument);
    job.AddLine("Invoice 5");
    job.AddCode(PrintJobCode::kEndDocument);
  }

  std::vector<std::string> Lines(const std::string& path) const {
    return SplitLines(site.Read(path));
  }

  TemporarySite site;
  PrintJob job;
};

TEST_F(DocumentArchive, ThePrintedInvoiceReachesTheDaysTextFile) {
  job.ArchiveIfEnabled('F', 5, 4711, 0, 2);
  ASSERT_TRUE(site.Has("temp/archive.000"));

  ExportPrintedDocuments();

  const std::vector<std::string> lines = Lines("files/export/f2403150.002");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 5),
              ElementsAre("@2", "01", "2024/03/15", "F;2", "00000005F"));
  EXPECT_EQ(lines.back(), "\f");
  EXPECT_THAT(lines, testing::Contains("Invoice 5"));
  EXPECT_FALSE(site.Has("temp/archive.000"));
  EXPECT_FALSE(site.Has("files/modem/f2403150.002"));
}

TEST_F(DocumentArchive, NothingIsKeptWithoutTheKey) {
  static_cast<void>(gtrlsc01.InsertOrUpdate({.tipo = "DOCARQ", .valor = 0}));
  job.ArchiveIfEnabled('F', 5, 4711, 0, 2);
  ExportPrintedDocuments();
  EXPECT_FALSE(site.Has("temp/archive.000"));
  EXPECT_FALSE(site.Has("files/export/f2403150.002"));
}

TEST_F(DocumentArchive, AWithdrawalSlipIsNamedByItsSlipAndItsMovement) {
  const std::int64_t slip = (std::int64_t{3} << 32) + 5;
  job.ArchiveIfEnabled(kWithdrawalSlipKind, slip, 0, 42);
  ExportPrintedDocuments();
  const std::vector<std::string> lines = Lines("files/export/f2403150.002");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 5),
              ElementsAre("@2", "42", "2024/03/15", "S", "0012884901893T"));
}

TEST_F(DocumentArchive, KindsCodesAndCancellationsAreMarked) {
  static_cast<void>(gtrlsc01.InsertOrUpdate({.tipo = "EXPRT8", .valor = 1}));
  EXPECT_TRUE(fdocheader.Insert({.process = 4712, .doc_number = 6, .canceled = true}));
  job.ArchiveIfEnabled('V', 6, 4712, 0, kNoArchiveCode);
  job.ArchiveIfEnabled(0, 7, 4713, 0, 18);  // The type 18 credit note has no kind of its own.

  ExportPrintedDocuments();

  const std::vector<std::string> lines = Lines("files/export/f2403150.002");
  EXPECT_EQ(Lines("files/modem/f2403150.002"), lines);
  std::vector<std::string> kinds;
  std::vector<std::string> numbers;
  for (std::size_t index = 0; index + 4 < lines.size(); ++index) {
    if (lines[index] != "01") continue;
    kinds.push_back(lines[index + 2]);
    numbers.push_back(lines[index + 3]);
  }
  EXPECT_THAT(kinds, ElementsAre("V", "R;18"));
  EXPECT_THAT(numbers, ElementsAre("00000006T", "00000007F"));
  EXPECT_EQ(site.Read("files/export/f2403150.002").find('\0'), std::string::npos);
}

TEST_F(DocumentArchive, AnotherTerminalsDocumentArrivesByItsMessage) {
  PrintJob copy = job;
  const Bytes stream = copy.Serialize();
  ByteWriter message;
  message.U32(75).U32('F').I32(5).I32(4711).I32(0).I32(2).Block(stream);
  const Bytes body = message.Take();
  OnArchiveDocumentMessage({.body = ByteSpan(body).first(27), .source = 2});
  EXPECT_FALSE(site.Has("temp/archive.000")) << "a short message is ignored";
  OnArchiveDocumentMessage({.body = body, .source = 2});

  ExportPrintedDocuments();
  const std::vector<std::string> lines = Lines("files/export/f2403150.002");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "F;2");
  EXPECT_EQ(lines[4], "00000005F");
}

TEST_F(DocumentArchive, ADamagedArchiveIsKeptAsideAndReported) {
  job.ArchiveIfEnabled('F', 5, 4711, 0, 2);
  site.Append("temp/archive.000", std::string(20, 'x'));
  while (TakeQueuedMessage()) {
  }

  ExportPrintedDocuments();

  const std::vector<std::string> lines = Lines("files/export/f2403150.002");
  ASSERT_GE(lines.size(), 5u) << "the records before the damage are written";
  EXPECT_EQ(lines[4], "00000005F");
  EXPECT_FALSE(site.Has("temp/archive.000"));
  EXPECT_TRUE(site.Has("temp/arch240315.bad"));
  const std::optional<QueuedMessage> shown = TakeQueuedMessage();
  ASSERT_TRUE(shown);
  EXPECT_THAT(shown->text, HasSubstr("could not be converted whole"));
}

}  // namespace
