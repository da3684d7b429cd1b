#pragma once

// A screen drawn to a picture for the gallery. A file of this folder adds one with a single object:
//
//   const Screenshot kStorages("storages", [] { StorageScreen(); });
//
// The screen runs until it first waits for input; that moment is what the picture shows.
// scripts/screenshots draws each in a process of its own, at every screen size.

#include <functional>
#include <string>
#include <vector>

struct Screenshot {
  Screenshot(std::string name, std::function<void()> screen);
  Screenshot(const Screenshot&) = delete;

  static std::vector<const Screenshot*>& All();

  std::string name;
  std::function<void()> screen;
};
