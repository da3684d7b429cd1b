#pragma once

// A terminal that the test plays against a running server and that keeps what it knows of a set
// of tables: their images from the server's files when it joins, and from the transactions that
// the server passes on afterwards. Once it has pinged the server it has every change that the
// server stored before the ping.

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/digest.h"
#include "network/message_types.h"
#include "raw_terminal.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "tabledb/sealed_transaction.h"

class WatchingTerminal {
 public:
  // In the folder of a terminal, which holds a copy of the site key. `area_of` gives a table's
  // area.
  WatchingTerminal(int terminal, int port, const std::string& folder, std::vector<int> tables,
                   std::function<int(int)> area_of)
      : self_(terminal, port, folder), tables_(std::move(tables)), area_of_(std::move(area_of)) {
    self_.OnOtherFrames([this](const NetFrame& frame) { Take(frame); });
  }

  // Taken in: from now on every stored change reaches it. The tables come from the server, as it
  // acknowledged them, which may be more than its disk holds yet. False when the server went
  // away.
  bool Join() {
    if (!self_.connected() || !Ping()) return false;
    for (const int number : tables_) {
      const std::optional<std::optional<Bytes>> image = ServedFile(TableImagePath(number));
      if (!image) return false;
      if (*image) seen_[number] = **image;
    }
    return true;
  }

  bool Ping() {
    using enum NetMessageType;
    const std::uint8_t ping[] = {TypeByte(kRequestPingTest)};
    self_.Send(1, ping);
    return self_.Next(TypeByte(kPingTestAcknowledge)).has_value();
  }

  // The table as last seen; nothing when it has no image yet.
  std::optional<Mesa> Stored(int number) const {
    const auto found = seen_.find(number);
    if (found == seen_.end()) return std::nullopt;
    Mesa table;
    table.Reset(number, area_of_(number), true);
    if (!table.LoadFromPacked(found->second)) return std::nullopt;
    return table;
  }
  const std::map<int, Bytes>& seen() const { return seen_; }

  // Once everything stored so far has reached it, the tables as it has them, a line each: the
  // number and the CRC-32 of the image.
  void WriteSeen(const std::string& path) {
    if (!Ping()) return;
    std::ofstream out(path);
    for (const auto& [number, image] : seen_) out << number << ' ' << Crc32OfBuffer(image) << '\n';
  }

  RawTerminal& link() { return self_; }
  // Takes the frames that are neither a transaction nor what a wait asked for.
  void OnOtherFrames(std::function<void(const NetFrame&)> take) { others_ = std::move(take); }

 private:
  void Take(const NetFrame& frame) {
    if (frame.type() != TypeByte(NetMessageType::kNetworkTransaction)) {
      if (others_) others_(frame);
      return;
    }
    const auto records = UnsealTransaction(frame.body().subspan(1));
    if (!records) return;
    for (const TransactionRecord& record : *records) {
      const FileWrite* write = std::get_if<FileWrite>(&record);
      if (write == nullptr || write->mode != WriteMode::kWholeFile) continue;
      for (const int number : tables_) {
        if (write->path == TableImagePath(number)) seen_[number] = write->data;
      }
    }
  }

  // The file as the server gives it out; empty when it has none, nothing when it went away.
  std::optional<std::optional<Bytes>> ServedFile(const std::string& path) {
    using enum NetMessageType;
    constexpr std::uint8_t kReadOperation = 8;
    constexpr std::uint8_t kDataOutcome = 101;
    constexpr std::uint32_t kMostBytes = 1 << 16;
    ByteWriter request;
    request.U8(TypeByte(kLurvexPacket)).U8(kReadOperation).U32(++file_requests_);
    request.ZeroEndedText(path).I64(0).U32(kMostBytes);
    self_.Send(1, request.bytes());
    const std::optional<NetFramePtr> answer = self_.Next(TypeByte(kLurvexPacket));
    if (!answer) return std::nullopt;
    ByteReader reader((*answer)->body());
    reader.Skip(1);
    const std::uint8_t outcome = reader.U8();
    reader.U32();
    if (outcome != kDataOutcome) return std::optional<Bytes>();
    const ByteSpan data = reader.Rest();
    return Bytes(data.begin(), data.end());
  }

  RawTerminal self_;
  std::vector<int> tables_;
  std::function<int(int)> area_of_;
  std::function<void(const NetFrame&)> others_;
  std::map<int, Bytes> seen_;
  std::uint32_t file_requests_ = 0;
};
