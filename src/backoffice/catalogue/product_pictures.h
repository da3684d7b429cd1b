#pragma once

// The pictures that product buttons may show, by name. The container may be empty: buttons then
// show their caption only.

#include <string>
#include <string_view>
#include <vector>

#include "screen/bitmap.h"

struct ProductPicture {
  std::string name;
  gtrl_bitmap picture;
};

// In the container's order.
std::vector<ProductPicture>& ProductPictures();

// The picture of that name, ignoring case; null when there is none.
const gtrl_bitmap* GetPictureByName(std::string_view name);
