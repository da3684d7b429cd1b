#pragma once

// The screens that show a table (its button on a map, its lines and total beside a request) watch
// its record rather than being held by it. A watch's callback runs with the table at once, and
// again whenever what it shows may have changed: the record was saved or loaded, a close added
// its products, or a reservation changed. Only the table's own record in the table list tells;
// a working copy of it tells no one.

#include <cstdint>
#include <functional>

struct Mesa;

class MesaWatch {
 public:
  // Runs `shown` at once when the table is in the list.
  MesaWatch(int table_number, std::function<void(const Mesa&)> shown);
  MesaWatch(MesaWatch&& other) noexcept;
  MesaWatch& operator=(MesaWatch&& other) noexcept;
  MesaWatch(const MesaWatch&) = delete;
  MesaWatch& operator=(const MesaWatch&) = delete;
  ~MesaWatch();

 private:
  std::uint64_t id_ = 0;  // 0 once moved from.
};

// Runs the watches of the table, when it is the table list's own record.
void NotifyMesaWatches(const Mesa& table);
