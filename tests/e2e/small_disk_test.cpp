// The small disk under the storm: its power cut must lose what was written and not made durable,
// and keep what was, or the storm's power cuts would prove nothing.

#include "support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temporary_site.h"

namespace {

void WriteFile(const std::string& path, std::string_view text, bool durable) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0) << path;
  ASSERT_EQ(write(file, text.data(), text.size()), std::ssize(text));
  if (durable) {
    ASSERT_EQ(fsync(file), 0);
  }
  close(file);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SmallDisk, APowerCutLosesWhatWasNotMadeDurableAndKeepsTheRest) {
  TemporaryFolder folder;
  folder.Write("site/before", "copied");
  const auto disk = SmallDisk::Over(folder.path() / "site", 8 << 20, SmallDisk::Power::kCanBeCut);
  if (!disk || !disk->CanCutPower()) {
    GTEST_SKIP() << "No ext4 disk on a loop device can be made here: its power cannot be cut";
  }
  WriteFile(disk->Path() + "/synced", "kept", true);
  // Filling the disk makes its filler durable, and the name of the file above with it.
  constexpr std::int64_t kLeft = 64 << 10;
  disk->Fill(kLeft);
  EXPECT_EQ(disk->FreeBytes(), kLeft);
  WriteFile(disk->Path() + "/synced", "overwritten, not synced", false);
  WriteFile(disk->Path() + "/unsynced", "lost", false);

  ASSERT_TRUE(disk->CutPower());
  EXPECT_EQ(ReadFile(disk->Path() + "/before"), "copied");
  EXPECT_EQ(ReadFile(disk->Path() + "/synced"), "kept");
  EXPECT_FALSE(std::filesystem::exists(disk->Path() + "/unsynced"));
  EXPECT_EQ(disk->FreeBytes(), kLeft);

  // A full disk stays full across a cut, and one freed stays free.
  disk->Fill(0);
  EXPECT_EQ(disk->FreeBytes(), 0);
  ASSERT_TRUE(disk->CutPower());
  EXPECT_EQ(disk->FreeBytes(), 0);
  disk->Free();
  ASSERT_TRUE(disk->CutPower());
  EXPECT_GT(disk->FreeBytes(), 1 << 20);
}

}  // namespace
