// An outside application written in Python with its standard library alone opens a window with a
// button on the terminal's object server, over the login screen, and gets the operator's press.

#include <gmock/gmock.h>
#include <poll.h>

#include <cstdio>
#include <string>

#include "app/main_mode_loop.h"
#include "core/format.h"
#include "core/settings.h"
#include "interfaces/object_server/object_server.h"
#include "screen/toolbar_result.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/wserver_test_client.h"

namespace {

class PythonClient {
 public:
  explicit PythonClient(int port)
      : pipe_(popen(
            Format("python3 %s/tests/e2e/object_server/button_client.py %d", SourceFolder(), port)
                .c_str(),
            "r")) {}
  ~PythonClient() {
    if (pipe_) pclose(pipe_);
  }

  // The next line it says; empty once it ended.
  std::string Line() {
    char buffer[512];
    if (!pipe_ || !fgets(buffer, sizeof buffer, pipe_)) return {};
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  bool HasSaidMore() const {
    pollfd watch{fileno(pipe_), POLLIN, 0};
    return poll(&watch, 1, 0) > 0;
  }
  int Exit() {
    const int status = pclose(pipe_);
    pipe_ = nullptr;
    return status;
  }

 private:
  FILE* pipe_;
};

TEST(ObjectServerClient, PythonGetsTheButtonThatTheOperatorPresses) {
  TemporarySite site;
  const int port = UseFreeWServerPort();
  WServerStart();
  ASSERT_TRUE(WServerRunning());

  Operator person([] { MainModeLoop(); });
  EXPECT_EQ(person.Title(), "Login");
  PythonClient python(port);
  ASSERT_EQ(python.Line(), "sent");
  // Its requests are in; each turn of the screens handles what has come.
  for (int turn = 0; turn < 200 && !person.Shows("Press me"); ++turn) person.Refresh();
  ASSERT_TRUE(person.Shows("Press me"));
  EXPECT_EQ(person.Title(), "Python window");
  for (int turn = 0; turn < 200 && !python.HasSaidMore(); ++turn) person.Refresh();
  EXPECT_EQ(python.Line(), "second connection refused");
  EXPECT_FALSE(python.HasSaidMore());

  person.Press("Press me");
  EXPECT_EQ(python.Line(), "pressed 0 7 wait");
  EXPECT_EQ(python.Line(), "waiting again");
  person.Press("Back");
  for (int turn = 0; turn < 200 && !python.HasSaidMore(); ++turn) person.Refresh();
  EXPECT_EQ(python.Line(), "escape 0 -2");
  EXPECT_EQ(python.Exit(), 0);
  // The escape bar went to the application, and the login screen stayed.
  EXPECT_EQ(person.Title(), "Python window");
  for (int turn = 0; turn < 200 && WServerClientCount() > 0; ++turn) person.Refresh();
  EXPECT_EQ(person.Title(), "Login");

  person.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(person.Finished());
  WServerStop();
  ProgramSettings.Remove("WSERVERPORT");
}

}  // namespace
