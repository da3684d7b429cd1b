// usage: gastrel_bench [NAME]
// Measures that figure, with the further ratios it gives, or lists the names. Exits with 1 when
// one of them misses its bound.

#include <algorithm>
#include <cstdio>
#include <vector>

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
  std::vector<FurtherRatio> ratios;
  const double ratio = figure.measure(ratios);
  ratios.insert(ratios.begin(), {.name = figure.name, .ratio = ratio, .bound = figure.bound});
  bool met = true;
  for (const FurtherRatio& measured : ratios) {
    const bool this_met = measured.bound.IsMetBy(measured.ratio);
    std::printf("%s %.3f %g %s\n", measured.name.c_str(), measured.ratio, measured.bound.limit,
                this_met ? "ok" : "SHORT");
    met = met && this_met;
  }
  return met ? 0 : 1;
}
