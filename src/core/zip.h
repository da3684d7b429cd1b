#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/bytes.h"

// Writes a zip archive as a stream: nothing is held whole and the output never seeks. After a
// failure (the output's, or an archive beyond 4 GB or 65,534 members) every call returns false, so
// it is enough to ask Finish.
class zip_t {
 public:
  // Returns whether it took the bytes.
  using Output = std::function<bool(ByteSpan)>;

  explicit zip_t(Output output = {});
  ~zip_t();

  void SetOutput(Output output);

  // Ends the member before. With a password the member is encrypted with WinZip AES-128.
  bool BeginEntry(std::string_view name, std::string_view password = {});
  bool Write(ByteSpan bytes);
  bool EndEntry();
  // Ends the last member and writes the directory.
  [[nodiscard]] bool Finish();

 private:
  struct Member;

  bool Emit(ByteSpan bytes);
  bool EmitPacked(Bytes packed);

  Output output_;
  std::unique_ptr<Member> member_;
  ByteWriter directory_;
  int member_count_ = 0;
  std::uint64_t written_ = 0;
  bool ok_ = true;
};
