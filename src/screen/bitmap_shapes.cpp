// Curves and slanted edges. A pixel is inked by how far its centre lies inside the shape.

#include <cmath>

#include "screen/bitmap.h"

namespace {

// Each curve or slanted edge is a function that tells how much of a pixel is covered, and
// FillShape calls it for the pixels of a box within the clip and hands the result to Blend. The
// functions work out a signed depth, positive inside the shape, and Inside turns that into a share
// from 0 to 1. Whole coordinates are pixel centres, which is why half pixels turn up in radii and
// corner centres. Rounded rectangles take their straight parts from FillRect and only their
// corners from FillShape.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// The share of a pixel whose centre is `depth` inside an edge.
double Inside(double depth) { return std::clamp(depth + 0.5, 0.0, 1.0); }

// Near the edge this is the distance to it; further off only the sign matters.
double DepthInEllipse(double dx, double dy, double x_radius, double y_radius) {
  // 0 at the centre, 1 on the edge and more outside.
  const double reach = Length(dx / x_radius, dy / y_radius);
  const double slope = Length(dx / (x_radius * x_radius), dy / (y_radius * y_radius));
  // At the centre the slope is 0 and can't be divided by, so the smaller radius stands in. For a
  // circle the formula comes to radius minus distance exactly.
  return slope == 0 ? std::min(x_radius, y_radius) : (1 - reach) * reach / slope;
}

// The centre pixel counts too, so x_radius 3 gives a box 7 wide.
PixelRect EllipseBox(PixelPoint centre, int x_radius, int y_radius) {
  return PixelRect{centre.x, centre.y, 1, 1}.Inset(-x_radius, -y_radius);
}

// Twice the area of the triangle; positive when (x, y) is to the right of the way from a to b.
double Turn(PixelPoint a, PixelPoint b, double x, double y) {
  // y grows downwards: from (0, 0) to (4, 0), the point (1, 2) gives 4 * 2 = 8 and lies to the
  // right. The products are taken as doubles, so they can't overflow an int.
  return double(b.x - a.x) * (y - a.y) - double(b.y - a.y) * (x - a.x);
}

// At most half the shorter side, so the corner boxes never overlap: 20 by 9 with radius 6 gets 4.
// A negative radius becomes 0.
int FittingRadius(PixelRect area, int radius) {
  return std::max(0, std::min({radius, area.width / 2, area.height / 2}));
}

}  // namespace

template <typename Coverage>
void gtrl_bitmap::FillShape(PixelRect area, const Ink& ink, const Coverage& coverage) {
  area = area.Intersection(clip());
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      // Half coverage rounds to 128, just enough for Blend to ink the pixel on an indexed bitmap.
      const int share = static_cast<int>(coverage(x, y) * Ink::kOpaque + 0.5);
      if (share > 0) Blend({x, y}, ink, share);
    }
  }
}

void gtrl_bitmap::FillCorners(PixelRect area, int radius, int thickness, const Ink& ink) {
  // Callers that want solid corners pass the radius as the thickness.
  const bool hollow = thickness < radius;
  for (const bool right : {false, true}) {
    for (const bool bottom : {false, true}) {
      const PixelRect box = {right ? area.right() - radius : area.x,
                             bottom ? area.bottom() - radius : area.y, radius, radius};
      // The curve's centre is the box's inner corner, half a pixel off the pixel centres. A left
      // box at x 0 with radius 4 has it at 3.5.
      const double centre_x = (right ? box.x : box.right()) - 0.5;
      const double centre_y = (bottom ? box.y : box.bottom()) - 0.5;
      FillShape(box, ink, [&](int x, int y) {
        const double depth = radius - Length(x - centre_x, y - centre_y);
        // Taking the coverage of the inner circle from that of the outer one leaves a ring.
        return Inside(depth) - (hollow ? Inside(depth - thickness) : 0);
      });
    }
  }
}

void gtrl_bitmap::FillRoundRect(PixelRect area, int radius, Ink ink) {
  if (area.Intersection(clip()).empty()) return;
  radius = FittingRadius(area, radius);
  const PixelRect between = area.Inset(radius, 0);
  // These three bands and the corner boxes cover the area without overlap, so translucent ink
  // falls evenly.
  FillRect({between.x, area.y, between.width, radius}, ink);
  FillRect(area.Inset(0, radius), ink);
  FillRect({between.x, area.bottom() - radius, between.width, radius}, ink);
  FillCorners(area, radius, radius, ink);
}

void gtrl_bitmap::FrameRoundRect(PixelRect area, int radius, Ink ink, int thickness) {
  if (area.Intersection(clip()).empty()) return;
  radius = FittingRadius(area, radius);
  // A stroke thicker than the radius has no inner curve, so the frame gets square corners.
  if (radius < thickness) return FrameRect(area, ink, thickness);
  const PixelRect between = area.Inset(radius, radius);
  FillRect({between.x, area.y, between.width, thickness}, ink);
  FillRect({between.x, area.bottom() - thickness, between.width, thickness}, ink);
  FillRect({area.x, between.y, thickness, between.height}, ink);
  FillRect({area.right() - thickness, between.y, thickness, between.height}, ink);
  FillCorners(area, radius, thickness, ink);
}

void gtrl_bitmap::FillEllipse(PixelPoint centre, int x_radius, int y_radius, Ink ink) {
  FillShape(EllipseBox(centre, x_radius, y_radius), ink, [&](int x, int y) {
    // The extra half pixel takes the edge to the far side of the outermost pixel. It also keeps a
    // radius of 0 from dividing by zero.
    return Inside(DepthInEllipse(x - centre.x, y - centre.y, x_radius + 0.5, y_radius + 0.5));
  });
}

void gtrl_bitmap::DrawEllipse(PixelPoint centre, int x_radius, int y_radius, Ink ink) {
  FillShape(EllipseBox(centre, x_radius, y_radius), ink, [&](int x, int y) {
    const double depth = DepthInEllipse(x - centre.x, y - centre.y, x_radius + 0.5, y_radius + 0.5);
    // Leaves a line one pixel wide just inside the edge.
    return Inside(depth) - Inside(depth - 1);
  });
}

void gtrl_bitmap::FillTriangle(PixelPoint a, PixelPoint b, PixelPoint c, Ink ink) {
  // Puts the corners in the order that makes Turn positive inside for all three edges.
  if (Turn(a, b, c.x, c.y) < 0) std::swap(b, c);
  const auto [left, right] = std::minmax({a.x, b.x, c.x});
  const auto [top, bottom] = std::minmax({a.y, b.y, c.y});
  FillShape(PixelRect::Spanning({left, top}, {right, bottom}), ink, [&](int x, int y) {
    // The corners are pixels of the triangle, so its edges lie half a pixel further out.
    const auto within = [&](PixelPoint from, PixelPoint to) {
      // Two equal corners make an edge without length, which can't be divided by and so sets no
      // limit.
      if (from == to) return 1.0;
      // Turn divided by the edge's length is the distance from that edge.
      return Inside(Turn(from, to, x, y) / Length(to.x - from.x, to.y - from.y) + 0.5);
    };
    return std::min({within(a, b), within(b, c), within(c, a)});
  });
}

void gtrl_bitmap::DrawLine(PixelPoint from, PixelPoint to, Ink ink, int thickness) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  // Only a line from a point to itself is shorter than 1, and this keeps it from dividing by zero.
  const double squared_length = std::max(dx * dx + dy * dy, 1.0);
  FillShape(PixelRect::Spanning(from, to).Inset(-thickness, -thickness), ink, [&](int x, int y) {
    // The nearest place on the line, 0 at `from` and 1 at `to`. The clamp makes the ends round.
    const double along =
        std::clamp(((x - from.x) * dx + (y - from.y) * dy) / squared_length, 0.0, 1.0);
    return Inside(thickness / 2.0 - Length(x - from.x - along * dx, y - from.y - along * dy));
  });
}
