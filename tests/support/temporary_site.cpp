/*
 * Makes throwaway folders on the real disk and, on top of them, a site that becomes the working
 * folder of the whole process. The site's constructor notes the former working folder and moves in
 * last; its destructor moves back before the base class checks the files and deletes the tree.
 * Sites that overlap must therefore end in the reverse order of their making.
 */
#include "support/temporary_site.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "support/card_number_watch.h"
#include "support/paths.h"

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() : TemporaryFolder(fs::temp_directory_path()) {}

TemporaryFolder::TemporaryFolder(const fs::path& parent) {
  // mkdtemp writes the chosen letters over the X's in place, so the name must be a string of its
  // own that can be changed.
  std::string name = parent / "gastrel-test-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
  path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
  CheckFilesForCardNumbers(path_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TemporaryFolder::Write(const std::string& name, std::string_view contents) const {
  fs::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << contents;
}

void TemporaryFolder::Append(const std::string& name, std::string_view contents) const {
  Write(name, Read(name).append(contents));
}

std::string TemporaryFolder::Read(const std::string& name) const {
  std::ostringstream contents;
  // A missing file inserts no characters, which leaves the text empty; Append relies on this to
  // begin a new file.
  contents << std::ifstream(path_ / name, std::ios::binary).rdbuf();
  return contents.str();
}

bool TemporaryFolder::Has(const std::string& name) const { return fs::exists(path_ / name); }

TemporarySite::TemporarySite() : previous_folder_(fs::current_path()) {
  for (const char* folder : {"config", "files/data", "log", "temp"}) {
    fs::create_directories(path() / folder);
  }
  // The key that its terminals prove, drawn for it as for every site.
  std::random_device random;
  std::string key;
  for (int digit = 0; digit < 64; ++digit) key += "0123456789abcdef"[random() % 16];
  Write("config/site-key", key + "\n");
  fs::permissions(path() / "config/site-key", fs::perms::owner_read | fs::perms::owner_write);
  fs::current_path(path());
}

TemporarySite::~TemporarySite() {
  std::error_code ignored;
  fs::current_path(previous_folder_, ignored);
}

fs::path MakeStarterSite(const TemporaryFolder& folder) {
  const fs::path site = folder.path() / "site";
  const std::string command = SourceFolder() + "/scripts/new-site " + site.string() + " >/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  // The name is relative to the outer folder, hence the "site/" in front.
  folder.Append("site/gastrel.ini", "DisableHTTP=1\r\n");
  return site;
}
