#pragma once

#include "screen/colour.h"
#include "screen/grob.h"

// A panel that groups widgets. It lies under them, whenever it was built.
class Relevo : public Grob {
 public:
  using Place = CellRect;

  Relevo(ParentWindow parent, CellRect place, Colour fill = colour::kDefault);

 private:
  Role role() const override { return Role::kBackdrop; }
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;

  Colour fill_;
};
