#pragma once

// What the rooms above register at start, by static objects in their own files, so that no
// central file names them all. The entries are kept in the order of their keys, never in the
// order in which the program happened to build its static objects. A registry is reached through
// a function that builds it on first use, so a registration from any file finds it:
//
//   Registry<std::string, Reaction>& Reactions() {
//     static Registry<std::string, Reaction> reactions;
//     return reactions;
//   }

#include <map>
#include <string_view>

// Stops the program as it starts: two files registered one name, a fault of the build.
[[noreturn]] void RegisteredTwice(std::string_view what, std::string_view name);

template <typename Key, typename Value>
class Registry {
 public:
  using Entries = std::map<Key, Value, std::less<>>;

  // `what` and `name` say in the fault which registration came twice.
  void Add(Key key, Value value, std::string_view what, std::string_view name) {
    if (!entries_.try_emplace(std::move(key), std::move(value)).second) {
      RegisteredTwice(what, name);
    }
  }
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
};
