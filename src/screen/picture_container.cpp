/*
 * Decodes picture files with stb_image into bitmaps and keeps them in vectors sorted by name.
 * Adding, removing and finding go through LowerBound, a binary search, so entries_ must stay in
 * the order that Compare gives. The two shared containers are built on first use.
 */
#include "screen/picture_container.h"

#include <stb_image.h>

#include <algorithm>
#include <memory>

#include "core/file.h"
#include "core/format.h"
#include "core/text.h"

namespace {

constexpr std::size_t kNameLength = 63;
// 64 MiB, which also keeps the size within the int that stb_image takes.
constexpr std::size_t kLargestFile = 64 << 20;

std::string_view Significant(std::string_view name) { return name.substr(0, kNameLength); }

int Compare(std::string_view a, std::string_view b) {
  return CompareTextFolded(Significant(a), Significant(b));
}

// "files/images/Soup.bmp" gives "Soup".
std::string PictureName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Without a dot, rfind gives npos and the whole name stays; "a.b.bmp" gives "a.b". The folder is
  // cut off first, so a dot in it does not count.
  return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace

gtrl_bitmap LoadPicture(std::string_view path) {
  gtrl_bitmap picture;
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes || bytes->empty() || bytes->size() > kLargestFile) return picture;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Asks for three channels whatever the file has, so each pixel below is three bytes. The pointer
  // frees the buffer on every return.
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                            static_cast<int>(bytes->size()), &width, &height, &channels, 3),
      stbi_image_free);
  if (!rgb || width < 1 || height < 1 || width > gtrl_bitmap::kMaxSide ||
      height > gtrl_bitmap::kMaxSide) {
    return picture;
  }
  picture.Reset(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In a picture 10 wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
      const stbi_uc* pixel = rgb.get() + (static_cast<std::size_t>(y) * width + x) * 3;
      picture.SetPixelRGB({x, y}, Rgb{pixel[0], pixel[1], pixel[2]});
    }
  }
  return picture;
}

int TPicContainer::LoadFolder(std::string_view folder) {
  int loaded = 0;
  // TGA files come second, so "Soup.tga" replaces "Soup.bmp", and both are counted.
  for (const char* pattern : {"*.bmp", "*.tga"}) {
    for (const std::string& path : NetListDirectory(Format("%s/%s", folder, pattern))) {
      gtrl_bitmap picture = LoadPicture(path);
      if (picture.empty()) continue;
      Add(PictureName(path), std::move(picture));
      ++loaded;
    }
  }
  return loaded;
}

std::vector<TPicContainer::Entry>::iterator TPicContainer::LowerBound(std::string_view name) {
  return std::ranges::lower_bound(
      entries_, name, [](std::string_view a, std::string_view b) { return Compare(a, b) < 0; },
      &Entry::name);
}

void TPicContainer::Add(std::string name, gtrl_bitmap picture) {
  const auto place = LowerBound(name);
  if (place != entries_.end() && Compare(place->name, name) == 0) {
    // The entry keeps its old name, which may differ in case or beyond the compared length.
    place->picture = std::move(picture);
    return;
  }
  entries_.insert(place, {std::move(name), std::move(picture)});
}

bool TPicContainer::Remove(std::string_view name) {
  const auto place = LowerBound(name);
  if (place == entries_.end() || Compare(place->name, name) != 0) return false;
  entries_.erase(place);
  return true;
}

const gtrl_bitmap* TPicContainer::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  const auto place = const_cast<TPicContainer*>(this)->LowerBound(name);
  if (place == entries_.end() || Compare(place->name, name) != 0) return nullptr;
  // Points into the vector, so a later Add, Remove or Clear can invalidate it.
  return &place->picture;
}

TPicContainer& ProductPictures() {
  static TPicContainer pictures;
  return pictures;
}

const gtrl_bitmap* GetPictureByName(std::string_view name) { return ProductPictures().Find(name); }

TPicContainer& TableMapPictures() {
  static TPicContainer pictures;
  return pictures;
}
