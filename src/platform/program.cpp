#include "platform/program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::function<void(ExitRequest)> exit_handler;
volatile std::sig_atomic_t stop_event = kNoDescriptor;

void WriteNow(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void OnStopSignal(int) {
  const int interrupted_errno = errno;
  eventfd_write(stop_event, 1);
  errno = interrupted_errno;
}

void PowerOff(const std::string& command) {
  char shell[] = "/bin/sh";
  char option[] = "-c";
  std::string text = command;
  char* arguments[] = {shell, option, text.data(), nullptr};
  if (posix_spawn(nullptr, shell, nullptr, nullptr, arguments, environ) != 0) {
    WriteToErrorConsole("The machine could not be powered off.\n");
  }
}

}  // namespace

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return value;
}

void WriteToConsole(std::string_view text) { WriteNow(stdout, text); }

void WriteToErrorConsole(std::string_view text) { WriteNow(stderr, text); }

Descriptor CatchStopSignals() {
  // The handler keeps a descriptor of its own, which is never closed under it.
  if (stop_event == kNoDescriptor) stop_event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  return Descriptor(fcntl(stop_event, F_DUPFD_CLOEXEC, 0));
}

bool TakeStopSignals(const Descriptor& signals) {
  eventfd_t count = 0;
  return eventfd_read(signals.number(), &count) == 0 && count > 0;
}

FileLock LockFile(const std::string& path) {
  Descriptor file(open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, DEFFILEMODE));
  if (!file) return {};
  if (flock(file.number(), LOCK_EX | LOCK_NB) != 0) {
    return {.held_by_another = errno == EWOULDBLOCK};
  }
  return {.descriptor = std::move(file)};
}

void Exit(ExitRequest request) {
  if (exit_handler) {
    exit_handler(request);
    std::abort();
  }
  std::fflush(nullptr);
  if (!request.power_off_command.empty()) PowerOff(request.power_off_command);
  _exit(request.code);
}

void ReplaceExit(std::function<void(ExitRequest)> handler) { exit_handler = std::move(handler); }

void KeepNewFilesPrivate() { umask(S_IRWXG | S_IRWXO); }

int DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

}  // namespace platform
