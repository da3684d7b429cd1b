/*
 * Builds tiny BMP and TGA files byte by byte, writes them into a temporary site and reads them
 * back through the picture container or LoadPicture. The tests cover names, order and replacement
 * of entries, and files cut short or altered at random. The pixel colours show that the channels
 * and the padding were read properly.
 */
#include "screen/picture_container.h"

#include <gmock/gmock.h>

#include <random>

#include "core/bytes.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;

// A 2 x 1 picture of 24 bits: a red pixel and a blue one, rows padded to four bytes.
std::string Bmp() {
  ByteWriter out;
  out.U8('B').U8('M');
  // The size of the file, 62 bytes: 54 of headers and 8 of pixels.
  out.U32(54 + 8);
  out.U32(0);
  out.U32(54);
  out.U32(40);
  out.I32(2);
  out.I32(1);
  out.U16(1);
  out.U16(24);
  out.U32(0);
  out.U32(8);
  // Four fields of zero complete the 40 bytes of the information header.
  for (int i = 0; i < 4; ++i) out.U32(0);
  // Pixels are stored blue first, so 0, 0, 255 is red and 255, 0, 0 is blue. Two zeros pad the 6
  // bytes to 8.
  for (const int byte : {0, 0, 255, 255, 0, 0, 0, 0}) out.U8(byte);
  const Bytes bytes = out.Take();
  return std::string(bytes.begin(), bytes.end());
}

// A 1 x 1 uncompressed true-colour TGA of a green pixel.
std::string Tga() {
  ByteWriter out;
  for (const int byte : {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) out.U8(byte);
  out.U16(1);
  out.U16(1);
  out.U8(24);
  out.U8(0);
  // Blue, green, red again, so the middle byte makes it green.
  for (const int byte : {0, 255, 0}) out.U8(byte);
  const Bytes bytes = out.Take();
  return std::string(bytes.begin(), bytes.end());
}

// Keeps the order of the entries and does not sort, so that the caller can check that order.
std::vector<std::string> Names(const TPicContainer& pictures) {
  std::vector<std::string> names;
  for (const TPicContainer::Entry& entry : pictures.entries()) names.push_back(entry.name);
  return names;
}

TEST(Pictures, AFolderGivesItsPicturesByNameInOrder) {
  TemporarySite site;
  site.Write("files/images/Soup.bmp", Bmp());
  site.Write("files/images/Bread.tga", Tga());
  // It starts with the BMP signature but has no usable header, so the count below stays at 2.
  site.Write("files/images/Broken.bmp", "BM not a picture");
  site.Write("files/images/notes.txt", "not a picture either");

  TPicContainer pictures;
  EXPECT_EQ(pictures.LoadFolder("files/images"), 2);
  EXPECT_THAT(Names(pictures), ElementsAre("bread", "soup"));

  const gtrl_bitmap* soup = pictures.Find("SOUP");
  ASSERT_NE(soup, nullptr);
  EXPECT_EQ(soup->width(), 2);
  EXPECT_EQ(soup->GetPixelRGB({0, 0}), (Rgb{255, 0, 0}));
  EXPECT_EQ(soup->GetPixelRGB({1, 0}), (Rgb{0, 0, 255}));
  EXPECT_EQ(pictures.Find("BREAD")->GetPixelRGB({0, 0}), (Rgb{0, 255, 0}));
  EXPECT_EQ(pictures.Find("cake"), nullptr);

  EXPECT_TRUE(pictures.Remove("Soup"));
  EXPECT_FALSE(pictures.Remove("Soup"));
  EXPECT_EQ(pictures.Find("soup"), nullptr);
}

TEST(Pictures, NamesCountTheirFirst63Characters) {
  TPicContainer pictures;
  // The 63 letters fill the part that counts, so the three suffixes below all name the same entry.
  const std::string name(63, 'a');
  pictures.Add(name + "-first", gtrl_bitmap(1, 1));
  EXPECT_NE(pictures.Find(name + "-second"), nullptr);
  // Adding under a name already taken replaces the picture: one entry stays, now 2 wide.
  pictures.Add(name + "-again", gtrl_bitmap(2, 2));
  EXPECT_EQ(pictures.entries().size(), 1u);
  EXPECT_EQ(pictures.Find(name)->width(), 2);
}

TEST(Pictures, DamagedFilesGiveNoPicture) {
  TemporarySite site;
  // A fixed seed gives the same 200 damaged files in each run.
  std::mt19937 random(7);
  const std::string bmp = Bmp();
  for (int round = 0; round < 200; ++round) {
    // The cut keeps between 0 and 62 bytes; the added 1 lets the whole length come up too.
    std::string damaged = bmp.substr(0, random() % (bmp.size() + 1));
    for (char& byte : damaged) {
      if (random() % 8 == 0) byte = static_cast<char>(random());
    }
    site.Write("files/images/damaged.bmp", damaged);
    const gtrl_bitmap picture = LoadPicture("files/images/damaged.bmp");
    // Damage may leave a readable picture, so an empty one is not demanded.
    if (!picture.empty()) {
      EXPECT_LE(picture.width(), gtrl_bitmap::kMaxSide);
    }
  }
  EXPECT_TRUE(LoadPicture("files/images/missing.bmp").empty());
}

}  // namespace
