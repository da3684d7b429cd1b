/*
 * Keeps one list of named button pictures for the whole program and searches it in order, ignoring
 * case.
 */
#include "backoffice/catalogue/product_pictures.h"

#include "core/text.h"

std::vector<ProductPicture>& ProductPictures() {
  static std::vector<ProductPicture> pictures;
  return pictures;
}

const gtrl_bitmap* GetPictureByName(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const ProductPicture& entry : ProductPictures()) {
    // Points into the vector, so adding pictures later can invalidate it.
    if (EqualsIgnoringCase(entry.name, name)) return &entry.picture;
  }
  return nullptr;
}
