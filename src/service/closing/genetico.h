#pragma once

// A genetic search for the chromosome of least fitness: bill division uses it to give whole units
// of lines to the parts so that each part comes as close as it can to its wanted value. One gene
// is one byte.

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using Chromosome = std::vector<std::uint8_t>;

class Genetico {
 public:
  using Fitness = std::function<double(const Chromosome&)>;
  // Told the share of the stall limit reached, 0 to 100, each time it grows; each call is also the
  // moment to let other work run.
  using Progress = std::function<void(int percent)>;

  Genetico(int population_size, int chromosome_length, Fitness fitness, std::uint32_t seed);

  // Stops after 120 generations without improvement, or at a fitness of at most 1e-6.
  Chromosome Optimize(const Progress& progress = {});

  int generations() const { return generations_; }
  std::uint32_t Random() { return random_() & 0x7fffffff; }

 private:
  struct Individual {
    double fitness = 0;
    Chromosome genes;
  };

  void Breed(const std::vector<Individual>& parents, std::vector<Individual>& children);
  void Mutate(Chromosome& genes, int generation);

  int length_;
  Fitness fitness_;
  std::mt19937 random_;
  std::vector<Individual> current_;
  std::vector<Individual> next_;
  int generations_ = 0;
};
