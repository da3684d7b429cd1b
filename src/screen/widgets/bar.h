/*
 * Declares a display that keeps its value between 0 and its maximum, since SetValue, the one way
 * to change it, clamps.
 */
#pragma once

#include "screen/colour.h"
#include "screen/grob.h"

// A progress bar: 5 rows high under its caption, 3 without one.
class Bar : public Grob {
 public:
  using Place = CellSpan;

  Bar(ParentWindow parent, CellSpan place, std::string_view caption, int maximum = 100,
      Colour colour = colour::kDefault);

  void SetValue(int value);

  int value() const { return value_; }
  int maximum() const { return maximum_; }

  std::string ShownText() const override;

 private:
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  int Percent() const;

  int value_ = 0;
  // At least 1, as the constructor raises anything lower.
  int maximum_;
  Colour colour_;
};
