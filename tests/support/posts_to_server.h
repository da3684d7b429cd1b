#pragma once

// A terminal's wide-area posts cross a scripted network to the server, which is this program: the
// server files what reaches it, and its answer comes back unless the test loses it. The program is
// that terminal (2 unless another is named) while `AsTerminal` runs.

#include <functional>
#include <vector>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "network/terminal_network.h"
#include "network/wan_link.h"

class PostsToServer {
 public:
  static constexpr int kTerminal = 2;

  PostsToServer() {
    // Terminal 2 is played in the server's own process, so it has no connection to the server of
    // its own: off the network, what it changes under a lock it changes alone.
    NetClose();
    SetWanServerSender([this](ByteSpan body) { posts_.emplace_back(body.begin(), body.end()); });
  }
  ~PostsToServer() {
    SetWanServerSender({});
    POSTO = kServerTerminal;
  }

  void AsTerminal(const std::function<void()>& work, int terminal = kTerminal) {
    terminal_ = terminal;
    POSTO = terminal;
    work();
    POSTO = kServerTerminal;
  }

  // Runs on the server before it takes a post; false loses the answer.
  std::function<bool()> at_server = [] { return true; };
  std::size_t taken() const { return taken_; }
  // Hands the terminal the answers that were lost, late, as a slow network may.
  void DeliverLostAnswers() {
    for (const Bytes& answer : lost_)
      HandleLanToWanReply({.body = answer, .source = kServerTerminal});
    lost_.clear();
  }

 private:
  std::vector<Bytes> posts_;
  std::vector<Bytes> lost_;
  std::size_t taken_ = 0;
  int terminal_ = kTerminal;
  SchedulerTask network_{"network",
                         [this] {
                           if (posts_.empty()) return false;
                           const Bytes body = std::move(posts_.front());
                           posts_.erase(posts_.begin());
                           ++taken_;
                           POSTO = kServerTerminal;
                           const bool answered = at_server();
                           const Bytes answer = AnswerLanToWan(body, terminal_);
                           POSTO = terminal_;
                           if (answer.empty()) return true;
                           if (answered) {
                             HandleLanToWanReply({.body = answer, .source = kServerTerminal});
                           } else {
                             lost_.push_back(answer);
                           }
                           return true;
                         },
                         TaskFlag::kUrgent, 10};
};
