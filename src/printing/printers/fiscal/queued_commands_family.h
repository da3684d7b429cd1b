#pragma once

// A family whose receipts become text commands, queued when the sale is taken from the driver's
// queue and written one at a time as the printer allows. It is busy while sales or commands
// wait, so that a stop without force loses neither a receipt in progress nor the next; a stop by
// force leaves them on the driver's disk for its next start.

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "printing/printers/fiscal/fiscal_family.h"
#include "printing/printers/fiscal/legal_printer.h"

// The commands built and not yet taken, and the work that each run of them came from: the driver
// keeps a work on disk until the printer answered the last of its commands, or the commands are
// dropped because the printer gave the receipt up. A family that takes a command off the front
// when the printer answered it pops it; one that takes it off when it is written marks it
// written, and tells the answers that come after, which let its works go.
class FiscalCommands {
 public:
  explicit FiscalCommands(Device01010003& printer) : printer_(printer) {}

  bool empty() const { return commands_.empty(); }
  std::size_t size() const { return commands_.size(); }
  std::string& front() { return commands_.front(); }
  const std::string& front() const { return commands_.front(); }
  const std::string& back() const { return commands_.back(); }
  const std::string& at(std::size_t i) const { return commands_.at(i); }

  void push_back(std::string command) {
    commands_.push_back(std::move(command));
    ++pushed_;
  }
  template <typename... Args>
  void emplace_back(Args&&... args) {
    push_back(std::string(std::forward<Args>(args)...));
  }
  // A command of no work, which goes before every other: the works after it end one later.
  void push_front(std::string command) {
    commands_.push_front(std::move(command));
    ++pushed_;
    for (std::pair<std::uint64_t, std::size_t>& end : ends_) ++end.second;
  }
  FiscalCommands& operator=(std::deque<std::string> commands) {
    clear();
    for (std::string& command : commands) push_back(std::move(command));
    return *this;
  }

  // Answered by the printer.
  void pop_front() {
    Pop();
    Answered();
  }
  // Written: the work whose last command it was waits for the printer's answer.
  void pop_written() { Pop(); }
  // The printer answered what was written before: it has it, and what it closed is printed.
  void Answered() {
    for (const std::uint64_t id : written_) printer_.Release(id);
    written_.clear();
  }
  // A work waits for the answer to its last command.
  bool awaiting_answer() const { return !written_.empty(); }
  // Given up: the works of the commands are done with.
  void clear() {
    while (!commands_.empty()) pop_front();
    Answered();
  }

  // The commands queued since the last work's end are the work's, which the driver holds on disk
  // until they are taken.
  void EndOfWork(const FiscalWork& work) {
    if (pushed_ == popped_) return;
    ends_.emplace_back(printer_.Hold(work), pushed_);
  }

  // At a stop by force: the driver's disk keeps the works for the next start.
  void DropAtStop() {
    popped_ = pushed_;
    commands_.clear();
    ends_.clear();
    written_.clear();
  }

 private:
  void Pop() {
    commands_.pop_front();
    ++popped_;
    while (!ends_.empty() && ends_.front().second <= popped_) {
      written_.push_back(ends_.front().first);
      ends_.pop_front();
    }
  }

  Device01010003& printer_;
  std::deque<std::string> commands_;
  std::deque<std::pair<std::uint64_t, std::size_t>> ends_;  // A work, and its commands' end.
  std::size_t pushed_ = 0;
  std::size_t popped_ = 0;
  std::vector<std::uint64_t> written_;  // Works whose last command is written, not answered.
};

class QueuedCommandsFamily : public FiscalFamily {
 public:
  explicit QueuedCommandsFamily(Device01010003& printer)
      : FiscalFamily(printer), commands_(printer) {}

  bool Stop(bool force) override {
    if (!force) {
      return commands_.empty() && !commands_.awaiting_answer() && FiscalFamily::Stop(false);
    }
    if (!commands_.empty() || commands_.awaiting_answer()) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: stopped by force with %d commands",
                 printer_.name(), static_cast<int>(commands_.size()));
    }
    commands_.DropAtStop();
    return FiscalFamily::Stop(true);
  }

 protected:
  FiscalCommands commands_;
};
