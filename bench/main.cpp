// usage: gastrel_bench [NAME]
// Measures that figure, or lists the names. Exits with 1 when the figure misses its bound.

#include <algorithm>
#include <cstdio>

#include "figure.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    for (const Figure* figure : Figure::All()) std::puts(figure->name.c_str());
    return 0;
  }

  const auto found = std::ranges::find(Figure::All(), argv[1], &Figure::name);
  if (found == Figure::All().end()) {
    std::fprintf(stderr, "There is no figure named %s.\n", argv[1]);
    return 2;
  }

  const Figure& figure = **found;
  const double ratio = figure.measure();
  const bool met = figure.bound.IsMetBy(ratio);
  std::printf("%s %.3f %g %s\n", figure.name.c_str(), ratio, figure.bound.limit,
              met ? "ok" : "SHORT");
  return met ? 0 : 1;
}
