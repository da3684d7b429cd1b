/*
 * Keeps one program-wide list of callbacks, each tied to a table number and an id. Building a
 * MesaWatch lists its callback and destroying it removes the entry by id, so the handle needs no
 * pointer into the list. NotifyMesaWatches copies the callbacks due for a table before it runs
 * them.
 */
#include "service/tables/mesa_watch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "service/tables/mesa.h"

namespace {

struct Watch {
  std::uint64_t id = 0;
  int table_number = 0;
  std::function<void(const Mesa&)> shown;
};

std::vector<Watch>& Watches() {
  static std::vector<Watch> watches;
  return watches;
}

std::uint64_t& LastWatchId() {
  static std::uint64_t id = 0;
  return id;
}

}  // namespace

MesaWatch::MesaWatch(int table_number, std::function<void(const Mesa&)> shown)
    : id_(++LastWatchId()) {
  Watches().push_back({id_, table_number, shown});
  if (const Mesa* table = FindMesa(table_number)) shown(*table);
}

MesaWatch::MesaWatch(MesaWatch&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

MesaWatch& MesaWatch::operator=(MesaWatch&& other) noexcept {
  if (this != &other) {
    // `gone` takes over the old id, so its destructor ends the watch held until now.
    MesaWatch gone(std::move(*this));
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

MesaWatch::~MesaWatch() {
  // Ids start at 1, so 0 matches no entry.
  if (id_ != 0) std::erase_if(Watches(), [this](const Watch& watch) { return watch.id == id_; });
}

void NotifyMesaWatches(const Mesa& table) {
  if (Watches().empty() || table.detached || FindMesa(table.number()) != &table) return;
  // A callback may end watches, its own too: each runs from a copy.
  std::vector<std::function<void(const Mesa&)>> due;
  for (const Watch& watch : Watches()) {
    if (watch.table_number == table.number()) due.push_back(watch.shown);
  }
  for (const auto& shown : due) shown(table);
}
