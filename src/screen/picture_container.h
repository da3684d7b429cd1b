#pragma once

// Pictures of a folder, such as product and area pictures: every "*.bmp" and "*.tga" in it, each
// named by its file name without folder and extension.

#include <string>
#include <string_view>
#include <vector>

#include "screen/bitmap.h"

// Reads a BMP or TGA file, or any other picture that its first bytes name. Empty when the file is
// missing, damaged or larger than a bitmap may be.
gtrl_bitmap LoadPicture(std::string_view path);

class TPicContainer {
 public:
  struct Entry {
    std::string name;
    gtrl_bitmap picture;
  };

  // Adds the pictures of `folder`; a file that cannot be read is left out. Returns how many came.
  int LoadFolder(std::string_view folder);
  // Replaces a picture of the same name.
  void Add(std::string name, gtrl_bitmap picture);
  bool Remove(std::string_view name);
  void Clear() { entries_.clear(); }

  // Names compare without regard to case or accents, on their first 63 characters. Null when none.
  const gtrl_bitmap* Find(std::string_view name) const;
  // In name order.
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry>::iterator LowerBound(std::string_view name);

  std::vector<Entry> entries_;
};

// The pictures of the product buttons, from files/images, and those of the table map's areas and
// backgrounds, from files/timages. Filled at start-up.
TPicContainer& ProductPictures();
TPicContainer& TableMapPictures();

// The product picture of that name, as buttons and the web server show it; null when none.
const gtrl_bitmap* GetPictureByName(std::string_view name);
