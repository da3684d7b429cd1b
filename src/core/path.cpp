/*
 * Turns paths as the program writes them into names that the disk knows, and tests names and
 * paths. ResolveLocalPath swaps the separators, converts to UTF-8 and has MatchCase look for the
 * real spelling. It does not ask IsPathInsideSite; that is left to the caller.
 */
#include "core/path.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/text.h"
#include "platform/disk.h"

namespace {

std::string WithSlashes(std::string_view path) {
  std::string result(path);
  std::ranges::replace(result, '\\', '/');
  return result;
}

// Takes the path as it is if it exists. Otherwise it settles the folder first, by calling itself,
// and then looks through that folder for a name that differs only in case.
std::string MatchCase(const std::string& path) {
  platform::Disk& disk = platform::CurrentDisk();
  if (path.empty() || disk.Exists(path)) return path;

  const std::string name = ExtractFileName(path);
  const std::string folder = name == path ? "" : MatchCase(ExtractFolder(path)) + "/";
  // Where the folder's case was right already, the whole path was looked up above.
  if (!folder.empty() && folder + name != path && disk.Exists(folder + name)) {
    return folder + name;
  }

  // Names are compared in the program's own code page, so the disk's UTF-8 names are converted as
  // well.
  const std::string wanted = Utf8ToOwnText(name);
  for (const platform::FolderEntry& entry : disk.List(folder.empty() ? "." : folder)) {
    if (EqualsIgnoringCase(Utf8ToOwnText(entry.name), wanted)) return folder + entry.name;
  }
  return folder + name;
}

}  // namespace

std::string ExtractFolder(std::string_view path) {
  const std::size_t separator = path.find_last_of(kPathSeparators);
  return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  const std::string text = ToLower(name);
  const std::string wanted = ToLower(pattern);
  std::size_t at = 0;
  std::size_t next = 0;
  // On a mismatch the latest "*" takes one more character; earlier ones never need to.
  std::size_t after_star = 0;
  std::size_t star_end = 0;
  while (at < text.size()) {
    if (next < wanted.size() && wanted[next] == '*') {
      // Being past the star, this is at least 1, so 0 can mean that there was none yet. For
      // "abcbd" and "a*bd" the star first takes nothing, fails at "c", and grows until it holds
      // "bc".
      after_star = ++next;
      star_end = at;
    } else if (next < wanted.size() && (wanted[next] == '?' || wanted[next] == text[at])) {
      ++at;
      ++next;
    } else if (after_star != 0) {
      next = after_star;
      at = ++star_end;
    } else {
      return false;
    }
  }
  // The text is used up, so what is left of the pattern must be stars, which can stand for
  // nothing.
  return wanted.find_first_not_of('*', next) == std::string::npos;
}

bool IsPathInsideSite(std::string_view path) {
  const std::string plain = WithSlashes(path);
  // Taken as unsigned, since letters above 0x7F would be negative in a signed char and pass for
  // control characters.
  const auto is_forbidden = [](unsigned char c) { return c < ' ' || c == ':'; };
  // With a slash put at both ends, one search finds ".." as a whole part anywhere, as in "a/..",
  // but lets "a..b" through.
  return !plain.empty() && plain.front() != '/' && std::ranges::none_of(plain, is_forbidden) &&
         ("/" + plain + "/").find("/../") == std::string::npos;
}

std::string ResolveLocalPath(std::string_view path) {
  // Neither can name a file. The empty path makes every operation fail.
  constexpr std::size_t kLongestPath = 4096;
  if (path.size() > kLongestPath || path.find('\0') != std::string_view::npos) return "";
  return MatchCase(OwnTextToUtf8(WithSlashes(path)));
}
