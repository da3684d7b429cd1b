#pragma once

// The far end of a port, for tests: a printer, a scale or a terminal that answers as its script
// says. The script is a list of steps, taken in order: once the bytes received since the last step
// contain a step's request, its reply goes back.
//
//   FakeLine scale;
//   scale.Expect("\x05").Reply("\x02" "0.250\x03");
//   ports.Add("/dev/ttyS0", scale);
//   ...
//   EXPECT_EQ(scale.received(), "\x05");
//
// The same script runs over a fake line that a test's FakePortIo hands out, over a TCP connection
// to a listener on the loopback (TcpPeer), and over the master side of a pseudo-terminal (PtyPeer).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheduler.h"
#include "platform/port_io.h"
#include "platform/socket.h"

class ScriptedPeer {
 public:
  ScriptedPeer() = default;
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;
  virtual ~ScriptedPeer() = default;

  // Adds a step that waits for these bytes.
  ScriptedPeer& Expect(std::string request);
  // What the last step sends back once its request came.
  ScriptedPeer& Reply(std::string reply);
  // Sends at once, outside the script.
  void Send(std::string_view bytes);

  // Everything received, in order.
  const std::string& received() const { return received_; }
  void ClearReceived();
  // Steps whose request has not come yet.
  std::size_t pending_steps() const { return steps_.size(); }

 protected:
  // The transport hands over what came, and sends what the script answers.
  void Take(std::string_view bytes);
  virtual void Transmit(std::string_view bytes) = 0;

 private:
  struct Step {
    std::string request;
    std::string reply;
  };

  std::deque<Step> steps_;
  std::string received_;
  std::size_t unmatched_from_ = 0;
};

// A device line with the peer at its far end. Bytes written to the line reach the peer at once;
// the peer's replies wait in the line until the driver reads them.
class FakeLine : public ScriptedPeer {
 public:
  // Each open of the path hands out a line on this peer.
  std::unique_ptr<platform::PortLine> Open();

  // While unplugged, writes fail and the device cannot be opened.
  void SetPlugged(bool plugged) { plugged_ = plugged; }
  bool plugged() const { return plugged_; }
  // The most that one write takes; the line is slow when this is small. 0 takes nothing.
  void SetWriteLimit(std::size_t bytes) { write_limit_ = bytes; }
  // Runs in every write, before the line takes its bytes: a test lets time pass in it.
  void OnWrite(std::function<void()> hook) { on_write_ = std::move(hook); }

  // The modem lines that the peer drives, and those that the driver set last.
  void SetSignals(platform::ModemSignals signals) { signals_ = signals; }
  std::optional<bool> control(platform::ModemControl control) const;

 protected:
  void Transmit(std::string_view bytes) override { waiting_ += bytes; }

 private:
  friend class FakeLineEnd;
  std::string waiting_;
  bool plugged_ = true;
  std::size_t write_limit_ = SIZE_MAX;
  std::function<void()> on_write_;
  platform::ModemSignals signals_;
  std::map<platform::ModemControl, bool> controls_;
};

// The machine's ports as a test sets them up: devices by path, and the processor's I/O ports as
// bytes that a test reads and sets. It stands in for the system's while it lives.
class FakePortIo : public platform::PortIo {
 public:
  FakePortIo();
  ~FakePortIo() override;

  void Add(const std::string& path, FakeLine& line) { lines_[path] = &line; }
  void SetInByte(std::uint16_t port, std::uint8_t value) { registers_[port] = value; }
  // Every OutByte, in order.
  const std::vector<std::pair<std::uint16_t, std::uint8_t>>& writes() const { return writes_; }

  std::unique_ptr<platform::PortLine> OpenDevice(const std::string& path) override;
  std::uint8_t InByte(std::uint16_t port) override;
  void OutByte(std::uint16_t port, std::uint8_t value) override;

 private:
  std::map<std::string, FakeLine*> lines_;
  std::map<std::uint16_t, std::uint8_t> registers_;
  std::vector<std::pair<std::uint16_t, std::uint8_t>> writes_;
};

// Listens on a free port of the loopback and takes one connection at a time, served from the
// program's own waits.
class TcpPeer : public ScriptedPeer {
 public:
  // With `listening` false it only finds a free port, for a later Listen().
  explicit TcpPeer(bool listening = true);
  ~TcpPeer() override;

  int port() const { return port_; }
  void Listen();
  void StopListening();
  bool connected() const { return static_cast<bool>(connection_); }
  // Closes the current connection.
  void Disconnect();
  int connections() const { return connections_; }

 protected:
  void Transmit(std::string_view bytes) override;

 private:
  bool Serve();

  int port_ = 0;
  int connections_ = 0;
  platform::Socket listener_;
  platform::Socket connection_;
  SchedulerTask accept_task_;
  SchedulerTask read_task_;
};

// The master side of a new pseudo-terminal, served from the program's own waits.
class PtyPeer : public ScriptedPeer {
 public:
  PtyPeer();
  ~PtyPeer() override;

  // The terminal's path, for the port under test to open.
  const std::string& path() const { return path_; }
  // The speed that the far end has set, in bits per second; 0 when unknown.
  int Speed() const;

 protected:
  void Transmit(std::string_view bytes) override;

 private:
  bool Serve();

  int master_ = -1;
  int keeper_ = -1;  // Holds the terminal open, so that it outlives the port's closing.
  std::string path_;
  SchedulerTask read_task_;
};
