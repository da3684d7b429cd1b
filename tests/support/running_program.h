#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

// The real `gastrel` program, started in a folder and read through its console.
class RunningProgram {
 public:
  // The program of this build, or the one at `program`.
  RunningProgram(const std::string& folder, const std::vector<std::string>& arguments = {},
                 const std::string& program = {});
  RunningProgram(const RunningProgram&) = delete;
  // Kills it if it still runs.
  ~RunningProgram();

  // Reads the console until a line holds the text; false when the program ended first, or went
  // quiet for a minute.
  bool WaitForLine(const std::string& text);
  // Reads until one of the texts shows at or after `from` in the output; its place in the list,
  // or -1 when the program ended first or went quiet for a minute.
  int WaitForOneOf(const std::vector<std::string>& texts, std::size_t from = 0);
  // Everything read so far, with what the program wrote to its error console.
  const std::string& output() const { return output_; }

  int pid() const { return process_.pid(); }
  // Its resident memory, in kilobytes, as its status in /proc gives it; -1 when unknown.
  long ResidentKilobytes() const;
  // The most that it has held so far.
  long PeakResidentKilobytes() const;
  void Signal(int number);
  // The exit code, or 128 plus the signal that ended it.
  int WaitForExit();

 private:
  bool ReadSome();

  platform::ChildProcess process_;
  std::string output_;
};
