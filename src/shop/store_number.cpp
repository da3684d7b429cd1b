/*
 * Looks up the store number in its site-wide key and remembers it with the table's change counter,
 * so that the table is searched again only after a change.
 */
#include "shop/store_number.h"

#include <cstdint>
#include <optional>

#include "core/text.h"
#include "tabledb/config_keys.h"

namespace {

struct StoreNumberCache {
  std::uint64_t change_counter = 0;
  std::optional<int> store;
};

StoreNumberCache cache;

}  // namespace

int ReadStoreNumberKey() {
  const auto row = gtrlsc01.FindByKey(kWholeSite, std::string("ZONABO"));
  if (!row) return kDefaultStoreNumber;
  // The General Definitions screen writes the number as text, with the value 0.
  return row->valor != 0 ? row->valor : ParseInt(row->dscr);
}

int GetStoreNumber() {
  // Taken before the lookup, so a change that arrives in between leaves an older counter in the
  // cache and forces another read.
  const std::uint64_t counter = gtrlsc01.change_counter();
  if (!cache.store || cache.change_counter != counter) {
    cache.store = ReadStoreNumberKey();
    cache.change_counter = counter;
  }
  return *cache.store;
}
