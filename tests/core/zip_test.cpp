/*
 * Writes archives through a callback and has the 7z program open them, then checks that compressed
 * data is refused when it is damaged or exceeds its limit. The 7z command must be installed for
 * the first test to pass.
 */
#include "core/zip.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/compression.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "support/temporary_site.h"

namespace {

TEST(Zip, SevenZipOpensPlainAndEncryptedMembers) {
  const TemporarySite site;
  const std::string audit = BytesToHexText(RandomBytes(100'000));
  zip_t zip([&](ByteSpan bytes) {
    site.Append("a.zip", AsText(bytes));
    return true;
  });
  zip.BeginEntry("readme.txt");
  zip.Write(AsBytes("Read me"));
  zip.EndEntry();
  zip.BeginEntry("audit.xml", "secret");
  // The 200,000 digits go in as pieces of 777 with a last one of 311, so an entry must join writes
  // of uneven size.
  for (std::size_t at = 0; at < audit.size(); at += 777) zip.Write(AsBytes(audit.substr(at, 777)));
  // Beginning an entry also ends the one before it, and Finish ends the last.
  zip.BeginEntry("empty", "secret");
  ASSERT_TRUE(zip.Finish());

  EXPECT_NE(std::system("7z t -pwrong a.zip >/dev/null 2>&1"), 0);
  ASSERT_EQ(std::system("7z x -psecret a.zip >/dev/null"), 0);
  EXPECT_EQ(site.Read("readme.txt"), "Read me");
  EXPECT_TRUE(site.Read("audit.xml") == audit);
  EXPECT_TRUE(site.Has("empty"));
}

TEST(Zip, OneFailedWriteFailsTheArchive) {
  int writes = 0;
  // Only the second write fails and later ones succeed again, so Finish must remember the failure.
  zip_t zip([&](ByteSpan) { return ++writes != 2; });
  EXPECT_TRUE(zip.BeginEntry("a"));
  zip.Write(AsBytes("text"));
  EXPECT_FALSE(zip.Finish());
}

TEST(Compression, RefusesWhatIsCutShortOrTooLarge) {
  const Bytes plain(100'000, 'a');
  const Bytes packed = GzipCompressBuffer(plain);
  EXPECT_EQ(GzipDecompress(packed, plain.size()), plain);
  EXPECT_EQ(ZlibDecompress(ZlibCompressBuffer({}), 0), Bytes());
  EXPECT_FALSE(GzipDecompress(packed, plain.size() - 1));
  for (std::size_t size = 0; size < packed.size(); ++size) {
    EXPECT_FALSE(GzipDecompress(ByteSpan(packed).first(size), plain.size())) << size;
  }

  // Two gzip members back to back unpack as one, and the limit counts their sum.
  const Bytes joined = ByteWriter().Append(packed).Append(packed).Take();
  EXPECT_EQ(GzipDecompress(joined, 2 * plain.size()).value().size(), 2 * plain.size());
}

}  // namespace
