/*
 * Runs an Xvfb server as a child process for the life of an object. The constructor hands the
 * server a pipe as descriptor 3, where it reports the display number it chose, and waits for that
 * number to build the name. The destructor ends the server and reaps it, so that no zombie stays
 * behind.
 */
#include "support/virtual_display.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

VirtualDisplay::VirtualDisplay(const std::string& size) {
  if (!HasProgram("Xvfb")) return;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 3);
  std::vector<std::string> words = {"Xvfb", "-displayfd", "3",         "-screen",
                                    "0",    size,         "-nolisten", "tcp"};
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  const bool started =
      posix_spawnp(&server_, "Xvfb", &actions, nullptr, arguments.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // Without this the read below would never see the end of the pipe, and would hang if the server
  // died before writing.
  close(pipe_ends[1]);
  // Xvfb writes the number once it takes connections.
  char number[16] = {};
  if (started && read(pipe_ends[0], number, sizeof number - 1) > 0) {
    // The text ends in a newline, at which atoi stops: "99\n" gives ":99".
    name_ = ":" + std::to_string(std::atoi(number));
  }
  close(pipe_ends[0]);
}

VirtualDisplay::~VirtualDisplay() {
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}
