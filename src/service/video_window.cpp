/*
 * Keeps the video window's rules apart from its drawing: when it may stay open, which video comes
 * next and which content lines fit the box. The window loop calls ReloadIfDue before NextToStart,
 * so a changed list is in place before a video is picked from it. The hold count and the shown
 * flag are shared by the whole program, while the playlist's position belongs to each
 * VideoPlaylist.
 */
#include "service/video_window.h"

#include "core/digest.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"

namespace {

// Each suspend needs its own resume: the count nests and has no floor.
int holds = 0;
bool window_shown = false;

}  // namespace

void SetVideoWindowShown(bool shown) { window_shown = shown; }

std::string VideoFolder() {
  const std::string folder = ProgramSettings.GetString("VideoPathname");
  return folder.empty() ? std::string(kDefaultVideoFolder) : folder;
}

std::string VideoPath(std::string_view folder, std::string_view name) {
  if (name.starts_with('/')) return std::string(name);
  while (folder.size() > 1 && folder.ends_with('/')) folder.remove_suffix(1);
  return std::string(folder) + "/" + std::string(name);
}

std::vector<PlaylistEntry> ReadPlaylist(const SMLnode& playlist, std::string_view folder) {
  std::vector<PlaylistEntry> entries;
  for (const SMLnode& entry : playlist) {
    if (!entry.is_element()) continue;
    const std::string name = StrTrim(entry.GetText("pathname"));
    const int duration = entry.GetInt("duration");
    const int repeat = entry.GetInt("repeat");
    if (name.empty() || (duration <= 0 && repeat <= 0)) continue;
    // The sign tells the two apart: a repeat of 3 is stored as -3, and a duration wins when both
    // are given.
    entries.push_back({VideoPath(folder, name), duration > 0 ? duration : -repeat});
  }
  return entries;
}

void ScreenSaverSuspend() { ++holds; }
void ScreenSaverResume() { --holds; }
int VideoWindowHolds() { return holds; }
bool IsVideoScreenSaverActive() { return holds > 0 && window_shown; }

// Whole-number division: 80 columns by 25 rows give x 36, y 2, width 44, height 21.
CellRect DisplayContentBoxCells(int columns, int rows) {
  const int x = columns * 9 / 20;
  const int y = rows * 2 / 20;
  return {x, y, columns - x, rows - 2 * y};
}

ShownLines DisplayContentLinesShown(int count, int room) {
  if (count <= room) return {0, false};
  // One row goes to the "...": 10 lines in 4 rows show 3, from index 7.
  const int shown = std::max(room - 1, 0);
  return {count - shown, true};
}

ContentRows DisplayContentRows(const SMLnode& content, int room) {
  std::vector<const SMLnode*> lines;
  for (const SMLnode& line : content) {
    if (line.IsNamed("line")) lines.push_back(&line);
  }
  const ShownLines shown = DisplayContentLinesShown(static_cast<int>(lines.size()), room);
  ContentRows rows{.ellipsis = shown.ellipsis};
  for (std::size_t index = shown.first; index < lines.size(); ++index) {
    rows.lines.emplace_back(lines[index]->GetText("left"), lines[index]->GetText("right"));
  }
  return rows;
}

bool VideoPlaylist::ReloadIfDue(Ticks now) {
  if (next_check_ && now < *next_check_) return false;
  // Set before loading, so a failed read also waits the full interval.
  next_check_ = now + kPlaylistCheckTicks;
  const std::string folder = VideoFolder();
  SMLnode playlist;
  // A list that cannot be read is an empty one; the window keeps looking.
  if (!playlist.LoadFile(VideoPath(folder, "playlist.xml"))) playlist = SMLnode();
  const std::string digest = Md5Hex(playlist.Serialize(SmlForm::kBinary));
  if (digest == digest_) return false;
  digest_ = digest;
  entries_ = ReadPlaylist(playlist, folder);
  return true;
}

std::optional<PlaylistEntry> VideoPlaylist::NextToStart(Ticks now) {
  if (no_start_before_ >= 0 && now < no_start_before_) return std::nullopt;
  if (entries_.empty()) return std::nullopt;
  // A reload keeps the position, which may lie past the end of a shorter list.
  if (next_ >= entries_.size()) next_ = 0;
  const PlaylistEntry entry = entries_[next_++];
  // A fresh window starts its first video at once; later ones wait a second after the last.
  no_start_before_ = no_start_before_ == -1 ? 0 : now + kVideoStartGapTicks;
  return entry;
}

void VideoPlaylist::Reset() { *this = VideoPlaylist(); }
