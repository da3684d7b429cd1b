#include "support/program_exit.h"

#include "platform/program.h"

namespace {

struct ProgramEnded {
  int code = 0;
};

}  // namespace

std::optional<int> ExitCodeOf(const std::function<void()>& work) {
  platform::ReplaceExit([](platform::ExitRequest request) { throw ProgramEnded{request.code}; });
  std::optional<int> code;
  try {
    work();
  } catch (const ProgramEnded& ended) {
    code = ended.code;
  }
  platform::ReplaceExit({});
  return code;
}
