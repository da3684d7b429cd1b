#pragma once

// A printer on a port that the test plays: what the printer queues for the port is read here, and
// the test sets the state word as the port would.

#include <memory>
#include <string>

#include "printing/print_job.h"
#include "printing/printers/printer_driver.h"
#include "support/device_site.h"

template <typename Printer>
struct PrinterOnPort {
  explicit PrinterOnPort(int number, bool connected = true) {
    printer->instance_id = 0x01010000u | static_cast<std::uint32_t>(number);
    printer->settings.set_section(InstanceSectionName(printer->instance_id));
    printer->settings.SetText("NAME", "Kitchen");
    printer->outputs().assign(3, std::nullopt);
    printer->inputs().assign(1, std::nullopt);
    if (connected) {
      pipe->provider = port;
      pipe->consumer = printer;
      printer->inputs()[0].emplace(pipe, DeviceLink::Side::kConsumer);
    }
  }

  // The bytes queued towards the port since the last call.
  std::string Sent() {
    std::string bytes;
    for (int byte; (byte = pipe->to_provider.ReadByte()) != kNoByte;)
      bytes += static_cast<char>(byte);
    return bytes;
  }

  // Polls as the poll task does, with the port sending whatever is queued at once.
  std::string PrintAll(int polls = 50) {
    std::string bytes;
    for (int i = 0; i < polls; ++i) {
      printer->Poll();
      bytes += Sent();
      if (device_state::Class(printer->state) == 1) printer->state = device_state::kReady;
    }
    return bytes;
  }

  void Queue(PrintJob job) { printer->Message(job.Serialize()); }

  std::shared_ptr<Printer> printer = std::make_shared<Printer>();
  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
};

// Start Document, the lines, End Document.
inline PrintJob Ticket(std::initializer_list<std::string_view> lines) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (std::string_view line : lines) job.AddLine(line);
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}
