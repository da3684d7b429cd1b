// Random requests, and mutated ones, from several connections in both framings: the terminal
// neither crashes nor hangs, answers a well-formed request afterwards, and its own screens work.

#include <gmock/gmock.h>

#include <climits>
#include <random>

#include "object_server_fixture.h"
#include "screen/card_read.h"
#include "screen/widgets.h"
#include "support/operator.h"

namespace {

constexpr unsigned kSeed = 20261229;
constexpr int kMessages = 1500;
constexpr int kBatch = 25;
// Methods that wait for the operator or start programs: they have tests of their own.
constexpr std::string_view kLeftOut[] = {"Click", "RunPlugIns", "SendTo", "GenID"};

class RandomRequests {
 public:
  explicit RandomRequests(unsigned seed) : random_(seed) {}

  SMLnode Next() {
    const std::span<const WServerMethod> methods = MethodTable();
    const WServerMethod* method = nullptr;
    do {
      method = &methods[Below(methods.size())];
    } while (std::ranges::count(kLeftOut, method->name) > 0);
    SMLnode request("msg");
    if (Chance(4)) request.AddElement("command").AddText("id", std::to_string(Below(100)));
    SMLnode& data = request.AddElement("data");
    // The server, or any resource there may be.
    data.AddInt("object", Chance(3) ? 0 : static_cast<int>(Below(12)));
    data.AddText("method", method->name);
    if (Chance(20)) data.AddInt("void", 1);
    SMLnode& pars = data.AddElement("pars");
    std::string letters(method->letters);
    if (Chance(10) && !letters.empty()) letters.pop_back();
    if (Chance(10)) letters += "I";
    for (const char letter : letters) AddParameter(pars, letter);
    return request;
  }

  std::string Mutate(std::string bytes) {
    const int changes = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < changes && !bytes.empty(); ++i) {
      const std::size_t at = Below(bytes.size());
      switch (Below(4)) {
        case 0: bytes[at] = static_cast<char>(Below(256)); break;
        case 1: bytes.insert(at, 1, static_cast<char>(Below(256))); break;
        case 2: bytes.erase(at, 1 + Below(8)); break;
        default: bytes.insert(at, bytes.substr(at, Below(32))); break;
      }
    }
    return bytes;
  }

  bool Chance(int one_in) { return Below(static_cast<std::size_t>(one_in)) == 0; }
  std::size_t Below(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

 private:
  void AddParameter(SMLnode& pars, char letter) {
    static constexpr int kEdges[] = {0,   1,    -1,    2,      7,       30,
                                     255, 4096, 65535, 100000, INT_MAX, INT_MIN};
    switch (letter) {
      case 'I':
        pars.AddInt(
            "i", Chance(2) ? kEdges[Below(std::size(kEdges))] : static_cast<int>(Below(200)) - 50);
        break;
      case 'D':
        pars.AddDouble("d", Chance(3) ? 1e300 : static_cast<double>(Below(1000)) / 7);
        break;
      case 'S': pars.AddText("s", Text()); break;
      case 'B': {
        Bytes block(Below(3) == 0 ? 1200 : Below(64));
        for (std::uint8_t& byte : block) byte = static_cast<std::uint8_t>(Below(256));
        pars.AddBinary("b", block);
        break;
      }
      case 'R': pars.AddInt("r", static_cast<int>(Below(12))); break;
      default: {
        SMLnode& tree = pars.AddElement("x");
        for (std::size_t i = Below(4); i > 0; --i)
          tree.AddText(Chance(2) ? "code" : "name", Text());
        break;
      }
    }
  }

  std::string Text() {
    static constexpr std::string_view kTexts[] = {"",           "Button",
                                                  "Window",     "WTable",
                                                  "Bitmap",     "ListBox",
                                                  "Edit",       "PaintBox",
                                                  "Grid",       "code",
                                                  "name",       "AA55AA55AA55AA55",
                                                  "product",    "Filter(product, code, >, 3)",
                                                  "0x7",        "PRINTER",
                                                  "../x",       "files.data.random",
                                                  "INTEGER KEY"};
    if (Chance(3)) return std::string(kTexts[Below(std::size(kTexts))]);
    std::string text(Below(Chance(10) ? 400 : 12), ' ');
    for (char& character : text) character = static_cast<char>(' ' + Below(95));
    return text;
  }

  std::mt19937 random_;
};

// Sends a request that is sure to be answered, and reads until its answer.
bool InStep(WServerTestClient& client, bool binary, int round) {
  SMLnode sync("msg");
  sync.AddElement("command").AddText("id", "sync" + std::to_string(round));
  SMLnode& data = sync.AddElement("data");
  data.AddInt("object", 0);
  data.AddText("method", "GetVersion");
  if (!client.Send(WServerTestClient::Framed(sync, binary))) return false;
  for (;;) {
    const SMLnode reply = client.Read();
    if (reply.name().empty()) return false;
    if (reply.GetText("command.id") == "sync" + std::to_string(round)) {
      return ReplyResult(reply) == "324";
    }
  }
}

TEST_F(ObjectServerTest, SurvivesRandomAndMutatedMessages) {
  RandomRequests random(kSeed);
  {
    WServerTestClient text(port);
    WServerTestClient binary(port, /*binary=*/true);
    for (int sent = 0, round = 0; sent < kMessages; ++round) {
      for (const bool in_binary : {false, true}) {
        WServerTestClient& client = in_binary ? binary : text;
        std::string batch;
        for (int i = 0; i < kBatch; ++i, ++sent) {
          std::string framed =
              random.Next().Serialize(in_binary ? SmlForm::kBinary : SmlForm::kTagText);
          if (random.Chance(3)) framed = random.Mutate(std::move(framed));
          if (in_binary) {
            ByteWriter head;
            head.U32(kWServerFrameMagic).U32(static_cast<std::uint32_t>(framed.size()));
            batch += std::string(AsText(head.bytes())) + framed;
          } else {
            batch += framed + kWServerTextEnd;
          }
        }
        ASSERT_TRUE(client.Send(batch));
        ASSERT_TRUE(InStep(client, in_binary, round)) << "round " << round;
      }
    }
  }
  ASSERT_TRUE(ConnectionsAre(0));
  WServerTestClient after(port);
  EXPECT_EQ(ReplyResult(after.Call(0, "GetVersion")), "324");

  // A card that the clients injected is there for the screen to take, as a reader's is.
  Operator person([] {
    Window window({10, 10, 30, 20}, "Own screen");
    Botao ok(window, {2, 2, 12, 6}, "Done", 5);
    CommandCode pressed = kNoCommand;
    for (int look = 0; look < 10 && pressed != 5; ++look) pressed = window.Run();
    EXPECT_EQ(pressed, 5);
  });
  EXPECT_EQ(person.Title(), "Own screen");
  person.Press("Done");
  EXPECT_TRUE(person.Finished());
}

}  // namespace
