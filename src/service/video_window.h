#pragma once

// The full-screen video window: the video screen saver, and the face of the graphical customer
// display, where the display content slides in over the video in a translucent box at the right.
// The window plays the videos of the playlist "playlist.xml" in the video folder (the setting
// VideoPathname, "files/video" without it), reading the list again at most once a minute. It
// stays open while its hold count is above 0 and no input or change of mode arrives; a key that
// closes it is taken, and not passed on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "screen/geometry.h"

class SMLnode;

// One entry of the playlist: a positive play value is seconds, a negative one passes.
struct PlaylistEntry {
  std::string path;
  int play = 0;
};

inline constexpr std::string_view kDefaultVideoFolder = "files/video";
inline constexpr Ticks kPlaylistCheckTicks = 60 * kTicksPerSecond;
inline constexpr Ticks kVideoStartGapTicks = kTicksPerSecond;

std::string VideoFolder();
// The folder without its trailing "/" (one character at least), then the name; a name that
// begins with "/" is used as it stands.
std::string VideoPath(std::string_view folder, std::string_view name);
// The entries that have a pathname and a positive duration or repeat count, in order.
std::vector<PlaylistEntry> ReadPlaylist(const SMLnode& playlist, std::string_view folder);

// The hold count: the window stays open while it is above 0.
void ScreenSaverSuspend();
void ScreenSaverResume();
int VideoWindowHolds();
// While the window is held and shown; the happy-hour notice waits meanwhile.
bool IsVideoScreenSaverActive();

// The content box, in cells of the screen: the right 55 % between 10 % and 90 % of its height.
CellRect DisplayContentBoxCells(int columns, int rows);

// What the content box shows of `count` lines when `room` fit: all of them, or "..." and the last
// room - 1. The first index shown, and whether the "..." row comes before it.
struct ShownLines {
  int first = 0;
  bool ellipsis = false;
};
ShownLines DisplayContentLinesShown(int count, int room);
// The rows that the box shows of the content's "line" elements, as (left, right) texts, when
// `room` rows fit, after a row "..." when not all of them do.
struct ContentRows {
  bool ellipsis = false;
  std::vector<std::pair<std::string, std::string>> lines;
};
ContentRows DisplayContentRows(const SMLnode& content, int room);

// The playlist and the videos' turns, as the window advances them.
class VideoPlaylist {
 public:
  // Reads the list again when a minute has passed since the last look; true when it changed (the
  // playing video then stops).
  bool ReloadIfDue(Ticks now);
  // The next entry to play, when one may start now; none without entries or within a second of
  // the last start.
  std::optional<PlaylistEntry> NextToStart(Ticks now);
  void Reset();

 private:
  std::vector<PlaylistEntry> entries_;
  std::size_t next_ = 0;
  std::optional<Ticks> next_check_;
  std::string digest_;
  Ticks no_start_before_ = -1;
};

// The window tells the rules whether it shows.
void SetVideoWindowShown(bool shown);

// Sets up and frees the window's state at start-up and shutdown.
void InitVideoWindowState();
void FreeVideoWindowState();

// Raises the hold count, runs the window without the content box, and lowers it.
void RunVideoScreenSaver();
// With the content box of the graphical display; the idle call that its content queues.
void ShowDisplayContentWindow();
// Runs the window until it closes, with or without the content box.
void RunVideoWindow(bool with_content_box);
// Draws the content box again when the window shows.
void InvalidateDisplayContentBox();
// How far the content box is slid out to the right, in pixels; 0 when it shows whole.
int DisplayContentBoxOffset();
