#pragma once

// A remote-screen viewer that a test scripts message by message. Its waits run the scheduler, so
// the server may be in the same process or in another one.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "interfaces/vnc_pixel_format.h"
#include "platform/socket.h"

Bytes RfbU32(std::uint32_t value);
std::uint32_t RfbReadU32(ByteSpan bytes);
int RfbReadU16(ByteSpan bytes);
Bytes RfbUpdateRequest(bool incremental, int x, int y, int width, int height);
Bytes RfbEncodings(std::initializer_list<std::int32_t> encodings);
Bytes RfbPixelFormatMessage(const RfbPixelFormat& format);
Bytes RfbKeyEvent(std::uint32_t keysym, bool pressed);
Bytes RfbPointerEvent(int x, int y, bool pressed);

class RfbViewer {
 public:
  explicit RfbViewer(int port);

  void Send(ByteSpan bytes);
  void Send(std::string_view text) { Send(AsBytes(text)); }
  // Exactly `count` bytes; fewer when the server closes first or nothing comes for 10 s.
  Bytes Read(std::size_t count);
  // Whether the server closed the connection after what was read.
  bool ClosedByServer();
  // Whether the server has ended the connection by now; nothing is waited for.
  bool EndedByServer();
  // Everything that comes within that time.
  Bytes Drain(int milliseconds = 200);

  // The version, the password and the initialisation; false when any step fails.
  bool LogIn(std::string_view password);
  // One FramebufferUpdate drawn into `screen`, rows of `width` pixels of `bytes` each; the count of
  // its rectangles. A zlib rectangle needs the connection's inflate stream.
  int ReadUpdate(Bytes& screen, int bytes, struct z_stream_s* inflater = nullptr);
  // The whole screen in the server's own format.
  Bytes FullScreen();

  int width = 0;
  int height = 0;
  RfbPixelFormat format;
  std::string name;

 private:
  // Reads what waits; true once the server has closed.
  bool Fill();

  platform::Socket socket_;
  SchedulerTask wake_;
  Bytes in_;
  bool closed_ = false;
};
