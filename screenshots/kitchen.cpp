// The kitchen's Request Screen: its board on a busy evening, and its settings.

#include <memory>

#include "core/format.h"
#include "devices/driver_info.h"
#include "service/production/request_board.h"
#include "service/production/request_screen.h"
#include "platform/clock.h"
#include "service/production/production_tickets.h"
#include "screenshot.h"

namespace {

// The system's time, moved on by the screenshot, so that the tickets have ages to show.
class ShiftedClock : public platform::Clock {
 public:
  std::int64_t Microseconds() override { return base_.Microseconds() + shift_; }
  // shift_ counts microseconds and grows by whole seconds only, so this division loses nothing and
  // both readings move on by the same amount.
  std::int64_t LocalSeconds() override { return base_.LocalSeconds() + shift_ / 1'000'000; }
  bool Poll(std::span<platform::Watch> watches, int timeout_ms) override {
    // Waiting is left to the system's clock: the shift changes what time it is, not how long a
    // wait lasts.
    return base_.Poll(watches, timeout_ms);
  }
  void Pause(int microseconds) override { base_.Pause(microseconds); }
  // The widening comes before the multiplication, since an int product would overflow from 2148
  // seconds on.
  void Pass(int seconds) { shift_ += std::int64_t{seconds} * 1'000'000; }

 private:
  platform::Clock& base_ = platform::SystemClock();
  std::int64_t shift_ = 0;
};

struct Dish {
  const char* name;
  double quantity;
};

// Packs an order as the bytes that Message takes: four 32-bit numbers, a name of fixed size, then
// the lines. The sequence of the writes is the layout, so no field can move on its own.
Bytes Order(int table, int process, int kind, std::initializer_list<Dish> dishes) {
  ListaDetalhe lines;
  int seq = 1;
  for (const Dish& dish : dishes) {
    LinhaDetalhe line;
    // seq is read here before the next line increments it, so the first dish gets product 101 and
    // line number 1, the second 102 and 2.
    line.product_code = 100 + seq;
    line.seq_number = seq++;
    line.description = dish.name;
    line.qnt = dish.quantity;
    line.operation = 1;
    lines.lines.push_back(line);
  }
  ByteWriter out;
  out.U32(kRequestDataMessage).I32(table).I32(process).I32(kind);
  out.FixedText(table > 0 ? Format("Table %d", table) : "Counter", kRequestDataNameSize);
  (void)lines.Serialize(out);
  return out.Take();
}

const Screenshot kRequestBoard("request-board", [] {
  // ReplaceClock is given only the address, so the clock is static and outlives this body. It is
  // put in place before the screen exists, so the screen starts on shifted time.
  static ShiftedClock clock;
  platform::ReplaceClock(&clock);
  auto screen = std::make_shared<Device01010004>();
  DriverInfo& settings = screen->settings;
  RequestScreenDefaults(settings);
  settings.SetText("NAME", "Kitchen");

  screen->Message(Order(12, 41, 1, {{"Caldo verde", 2}, {"Bacalhau", 1}, {"Bife", 1}}));
  clock.Pass(70);
  screen->Message(Order(4, 42, 1, {{"Polvo", 2}, {"Salada", 1}}));
  clock.Pass(110);
  screen->Message(Order(9, 43, 2, {{"Arroz pato", 1}}));
  clock.Pass(45);
  screen->Message(Order(3, 44, 1,
                        {{"Sopa peixe", 3}, {"Frango", 2}, {"Batatas", 2}, {"Espinafres", 1}}));
  clock.Pass(40);
  screen->Message(Order(15, 45, 1, {{"Polvo", 1}, {"Arroz pato", 2}, {"Salada", 2}}));
  clock.Pass(20);
  screen->Message(Order(21, 46, 1, {{"Bitoque", 4}, {"Ovo extra", 4}, {"Bife", 1}}));
  clock.Pass(20);
  screen->Message(Order(7, -1, 0, {{"Caldo verde", 2}}));
  clock.Pass(75);
  // Each Poll finds the clock one second further on. After the loop the first order is 383 seconds
  // old and the last one 78, besides the time the drawing itself takes.
  for (int second = 0; second < 3; ++second) {
    clock.Pass(1);
    screen->Poll();
  }
  screen->Select(1);
  OpenRequestBoard(*screen);
});

const Screenshot kRequestScreenSettings("request-screen-settings", [] {
  DriverInfo info;
  RequestScreenDefaults(info);
  info.SetText("NAME", "Kitchen");
  RequestScreenDialog(info);
});

}  // namespace
