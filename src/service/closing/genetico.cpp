/*
 * Searches for the byte string of least fitness by breeding a fixed-size population. Each
 * generation is scored, sorted best first and bred into a second buffer, which then swaps places
 * with the first. The ranking drives the choice of parents, so breeding must follow the sort. With
 * the same seed and a repeatable fitness function, a run repeats exactly.
 */
#include "service/closing/genetico.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStartMutation = 0.5;
constexpr double kFloorMutation = 0.15;
constexpr double kMutationDecay = 0.01;
constexpr int kStallLimit = 120;
constexpr double kPerfect = 1e-6;
constexpr double kImprovement = 1e-8;

}  // namespace

// At least two individuals are kept, because breeding draws a random number modulo the size less
// one.
Genetico::Genetico(int population_size, int chromosome_length, Fitness fitness, std::uint32_t seed)
    : length_(chromosome_length),
      fitness_(std::move(fitness)),
      random_(seed),
      current_(static_cast<std::size_t>(std::max(population_size, 2))),
      next_(current_.size()) {}

void Genetico::Breed(const std::vector<Individual>& parents, std::vector<Individual>& children) {
  const auto size = static_cast<std::uint32_t>(parents.size());
  // The best parent passes on unchanged with its fitness, so the best result never gets worse
  // between generations.
  children[0] = parents[0];
  for (std::size_t child = 1; child < children.size(); ++child) {
    // b is never ranked below a: the better parent gives the bits of the zero mask bits.
    const std::uint32_t ranked = Random() % (size - 1);
    const Individual& a = parents[ranked + 1];
    const Individual& b = parents[Random() % (ranked + 1)];
    Chromosome& genes = children[child].genes;
    genes.resize(static_cast<std::size_t>(length_));
    // Mixes bit by bit: with mask 0x0F, b = 0xAB and a = 0xCD, the child gets 0xAD.
    for (int gene = 0; gene < length_; ++gene) {
      const auto mask = static_cast<std::uint8_t>(Random());
      genes[gene] = static_cast<std::uint8_t>((b.genes[gene] & ~mask) | (a.genes[gene] & mask));
    }
    Mutate(genes, generations_);
  }
}

void Genetico::Mutate(Chromosome& genes, int generation) {
  if (genes.empty()) return;
  const double probability =
      kFloorMutation + std::exp(-kMutationDecay * generation) * (kStartMutation - kFloorMutation);
  const auto threshold = static_cast<std::uint32_t>(probability * 65536);
  // Flips bits until a draw fails. The chance of another flip starts at 0.5 (threshold 32768) and
  // decays towards 0.15, so early generations vary more.
  while ((Random() & 0xffff) < threshold) {
    const std::uint32_t bit = Random() % (static_cast<std::uint32_t>(genes.size()) * 8);
    genes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
  }
}

Chromosome Genetico::Optimize(const Progress& progress) {
  for (Individual& individual : current_) {
    individual.genes.resize(static_cast<std::size_t>(length_));
    for (std::uint8_t& gene : individual.genes) gene = static_cast<std::uint8_t>(Random());
  }
  double best_seen = HUGE_VAL;
  int stall = 0;
  int most_stall = 0;
  for (generations_ = 0;; ++generations_) {
    for (Individual& individual : current_) individual.fitness = fitness_(individual.genes);
    // Being stable, the sort leaves the carried-over best in front of newcomers that only equal
    // it.
    std::stable_sort(
        current_.begin(), current_.end(),
        [](const Individual& a, const Individual& b) { return a.fitness < b.fitness; });
    if (current_[0].fitness <= kPerfect) return current_[0].genes;
    Breed(current_, next_);
    std::swap(current_, next_);
    // The copy of the best keeps its fitness.
    const double best = current_[0].fitness;
    if (std::abs(best - best_seen) > kImprovement) {
      best_seen = best;
      stall = 0;
    }
    // Also counts the generation that improved, so the count restarts at 1, not 0.
    ++stall;
    if (stall > most_stall) {
      // Progress is reported only for a new longest stall, so the percentage never falls: a stall
      // of 60 reports 50.
      most_stall = stall;
      if (progress) progress(stall * 100 / kStallLimit);
    }
    if (stall >= kStallLimit || best <= kPerfect) return current_[0].genes;
  }
}
