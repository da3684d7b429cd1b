#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  // In that folder rather than the system's temporary one.
  explicit TemporaryFolder(const std::filesystem::path& parent);
  TemporaryFolder(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& path() const { return path_; }

  // These go round the program's file layer: names are exact and use "/". Write makes the folders
  // it needs, and Read gives an empty text for a missing file.
  void Write(const std::string& name, std::string_view contents) const;
  void Append(const std::string& name, std::string_view contents) const;
  std::string Read(const std::string& name) const;
  bool Has(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// A site with no files yet, only config, files/data, log and temp. It is the working folder for as
// long as it lives.
class TemporarySite : public TemporaryFolder {
 public:
  TemporarySite();
  ~TemporarySite();

 private:
  std::filesystem::path previous_folder_;
};

// Makes a site in the folder's "site" as scripts/new-site makes it, with its built-in web server
// off so that it takes no fixed port; gives the site's path, or an empty one when it failed.
std::filesystem::path MakeStarterSite(const TemporaryFolder& folder);
