#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/run_program.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  // The site holds the takings, the staff and the signing key: nobody else on the machine reads
  // what the program makes.
  platform::KeepNewFilesPrivate();
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const std::optional<CommandLine> command_line = ParseCommandLine(arguments);
  if (!command_line) {
    platform::WriteToErrorConsole(kUsage);
    return 2;
  }
  RunProgram(*command_line);
}
