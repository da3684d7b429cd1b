/*
 * Starts a child program and collects its exit code. Start lists the child's descriptor changes in
 * SpawnActions, spawns it, and keeps the parent's pipe ends, made non-blocking as ReadWaiting
 * needs. ExitCode and WaitForExit share exit_code_: whichever reaps the child first stores the
 * code for both.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

struct Pipe {
  Descriptor reading;
  Descriptor writing;
};

std::optional<Pipe> MakePipe() {
  int ends[2];
  // Close-on-exec keeps these ends out of the children; the copies that dup2 makes for the
  // standard streams stay open.
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Descriptor(ends[0]), Descriptor(ends[1])};
}

void MakeNonBlocking(const Descriptor& descriptor) {
  fcntl(descriptor.number(), F_SETFL, fcntl(descriptor.number(), F_GETFL) | O_NONBLOCK);
}

// A child ended by a signal gets 128 plus the signal's number, as in a shell: SIGKILL, 9, gives
// 137.
int CodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Frees the actions however the start ends.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& arguments,
                                                const ProcessOptions& options) {
  if (arguments.empty()) return std::nullopt;
  SpawnActions actions;
  if (!options.working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(actions.get(), options.working_folder.c_str());
  }
  std::optional<Pipe> output, input;
  if (options.capture_output) {
    if (!(output = MakePipe())) return std::nullopt;
    posix_spawn_file_actions_adddup2(actions.get(), output->writing.number(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), output->writing.number(), STDERR_FILENO);
  }
  // The actions run in the order they were added, so this overrides the error stream's copy of the
  // output pipe.
  if (options.drop_errors) {
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (options.feed_input) {
    if (!(input = MakePipe())) return std::nullopt;
    posix_spawn_file_actions_adddup2(actions.get(), input->reading.number(), STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ChildProcess child;
  if (posix_spawnp(&child.pid_, argv[0], actions.get(), nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  // The child's ends close when output and input leave scope. A writing end left open here would
  // keep the output from ever ending.
  if (output) {
    child.output_ = std::move(output->reading);
    MakeNonBlocking(child.output_);
  }
  if (input) {
    child.input_ = std::move(input->writing);
    MakeNonBlocking(child.input_);
  }
  return child;
}

std::optional<int> ChildProcess::ExitCode() {
  int status = 0;
  if (!exit_code_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
    exit_code_ = CodeOf(status);
  }
  return exit_code_;
}

int ChildProcess::WaitForExit() {
  int status = 0;
  while (!exit_code_ && pid_ > 0) {
    if (waitpid(pid_, &status, 0) == pid_) {
      exit_code_ = CodeOf(status);
    } else if (errno != EINTR) {
      // Waiting cannot succeed any more, so a stored -1 ends the loop.
      exit_code_ = -1;
    }
  }
  return exit_code_.value_or(-1);
}

void ChildProcess::Kill() {
  // A child not yet reaped keeps its process number, so the signal cannot hit another process.
  if (!exit_code_ && pid_ > 0) kill(pid_, SIGKILL);
}

}  // namespace platform
