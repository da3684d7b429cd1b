/*
 * Packs members one after another into a zip stream, deflating and, with a password, encrypting
 * them on the way. BeginEntry writes a local header whose sizes are still zero, Write sends packed
 * data, and EndEntry writes the real sizes behind the data and adds the member to directory_,
 * which Finish appends. Archive bytes leave through Emit, so written_ is the current offset in the
 * archive. All steps share ok_, which never returns to true.
 */
#include "core/zip.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/compression.h"
#include "core/digest.h"
#include "core/zip_cipher.h"

namespace {

constexpr std::uint32_t kLocalHeaderMark = 0x04034b50;
constexpr std::uint32_t kDescriptorMark = 0x08074b50;
constexpr std::uint32_t kDirectoryHeaderMark = 0x02014b50;
constexpr std::uint32_t kEndMark = 0x06054b50;

constexpr std::uint16_t kVersionDeflate = 20;
constexpr std::uint16_t kVersionAes = 51;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kMethodAes = 99;
constexpr std::uint16_t kFlagEncrypted = 0x1;
constexpr std::uint16_t kFlagSizesFollow = 0x8;
constexpr std::uint16_t kFlagUtf8Name = 0x800;

// A field that is all ones announces the 64-bit format.
constexpr std::uint64_t kLargestSize = 0xFFFFFFFE;
constexpr int kLargestCount = 0xFFFE;

Bytes AesExtraField() {
  constexpr std::uint16_t kTag = 0x9901;
  constexpr std::uint16_t kSize = 7;
  constexpr std::uint16_t kVariantWithoutCrc = 2;
  constexpr std::uint8_t kStrength128 = 1;
  ByteWriter field;
  field.U16(kTag).U16(kSize).U16(kVariantWithoutCrc).Append(AsBytes("AE"));
  return field.U8(kStrength128).U16(kMethodDeflate).Take();
}

// The date fills the high half and the time the low half, with seconds in steps of two. 15 March
// 2024, 13:45:31 gives 44 << 9 | 3 << 5 | 15 = 22639 and 13 << 11 | 45 << 5 | 15 = 28079. Years
// before 1980 are stored as 1980.
std::uint32_t DosTimeStamp(DayAndTime when) {
  constexpr int kFirstYear = 1980;
  const PackedDate date = DayNumberToDate(when.day);
  const std::uint32_t day = std::max(date.year - kFirstYear, 0) << 9 | date.month << 5 | date.day;
  return day << 16 | when.time.hour << 11 | when.time.minute << 5 | when.time.second / 2;
}

}  // namespace

struct zip_t::Member {
  void WriteSizes(ByteWriter& writer) const {
    // A CRC would tell about the plain text; the authentication code takes its place.
    writer.U32(cipher ? 0 : crc).U32(packed_size).U32(plain_size);
  }

  // The fields that the local header and the directory's have in common.
  void WriteDescription(ByteWriter& writer) const {
    writer.U16(cipher ? kVersionAes : kVersionDeflate)
        .U16(kFlagSizesFollow | kFlagUtf8Name | (cipher ? kFlagEncrypted : 0))
        .U16(cipher ? kMethodAes : kMethodDeflate)
        .U32(time_stamp);
    WriteSizes(writer);
    writer.U16(name.size()).U16(extra.size());
  }

  std::string name;
  Bytes extra;
  std::uint32_t time_stamp = DosTimeStamp(GetNowSplit());
  std::uint64_t header_offset = 0;
  std::uint64_t data_offset = 0;
  std::uint32_t crc = 0;
  std::uint64_t packed_size = 0;
  std::uint64_t plain_size = 0;
  // Raw, since a zip member holds deflate data without a zlib header.
  Deflater deflater{DeflateFormat::kRaw};
  std::optional<ZipCipher> cipher;
};

zip_t::zip_t(Output output) : output_(std::move(output)) {}
zip_t::~zip_t() = default;

void zip_t::SetOutput(Output output) { output_ = std::move(output); }

bool zip_t::BeginEntry(std::string_view name, std::string_view password) {
  EndEntry();
  member_ = std::make_unique<Member>();
  member_->name = OwnTextToUtf8(name);
  member_->header_offset = written_;
  if (!password.empty()) {
    member_->cipher.emplace(password);
    member_->extra = AesExtraField();
  }
  // The name is measured in UTF-8 bytes, because its length goes into a 16-bit field.
  ok_ = ok_ && ++member_count_ <= kLargestCount && std::ssize(member_->name) <= kLargestCount;

  ByteWriter header;
  member_->WriteDescription(header.U32(kLocalHeaderMark));
  Emit(header.Append(AsBytes(member_->name)).Append(member_->extra).bytes());
  // Taken before the preamble, so that packed_size also counts the preamble and the authentication
  // code, 10 bytes each.
  member_->data_offset = written_;
  return member_->cipher ? Emit(member_->cipher->Preamble()) : ok_;
}

bool zip_t::Write(ByteSpan bytes) {
  // Writing without an open member fails the whole archive.
  ok_ = ok_ && member_ && member_->plain_size + bytes.size() <= kLargestSize;
  if (!ok_) return false;
  member_->crc = Crc32OfBuffer(bytes, member_->crc);
  member_->plain_size += bytes.size();
  return EmitPacked(member_->deflater.Compress(bytes));
}

bool zip_t::EndEntry() {
  if (!member_) return ok_;
  // The deflater may still hold data, which must be encrypted before the authentication code is
  // taken. An empty member gets its closing deflate block here too.
  EmitPacked(member_->deflater.Compress({}, Deflater::Flush::kFinish));
  if (member_->cipher) Emit(member_->cipher->AuthenticationCode());
  member_->packed_size = written_ - member_->data_offset;

  ByteWriter descriptor;
  member_->WriteSizes(descriptor.U32(kDescriptorMark));
  Emit(descriptor.bytes());

  // Done here and not in BeginEntry, because the sizes are known only now.
  member_->WriteDescription(directory_.U32(kDirectoryHeaderMark).U16(kVersionAes));
  directory_.U16(0).U16(0).U16(0).U32(0);  // No comment, the first disk, no attributes.
  directory_.U32(member_->header_offset).Append(AsBytes(member_->name)).Append(member_->extra);
  member_.reset();
  return ok_;
}

bool zip_t::Finish() {
  EndEntry();
  ByteWriter end;
  end.U32(kEndMark).U16(0).U16(0);  // One disk.
  // written_ is still the offset where the directory starts, as none of it has been emitted yet.
  end.U16(member_count_).U16(member_count_).U32(directory_.size()).U32(written_);
  end.U16(0);  // No comment.
  return Emit(directory_.bytes()) && Emit(end.bytes());
}

bool zip_t::EmitPacked(Bytes packed) {
  // Encryption follows compression, since encrypted bytes would hardly shrink.
  if (member_->cipher) member_->cipher->Encrypt(packed);
  return Emit(packed);
}

bool zip_t::Emit(ByteSpan bytes) {
  written_ += bytes.size();
  // The cipher has already run for these bytes, so the output of a failed step is held back.
  const bool cipher_failed = member_ && member_->cipher && !member_->cipher->ok();
  ok_ = ok_ && !cipher_failed && written_ <= kLargestSize && output_ &&
        (bytes.empty() || output_(bytes));
  return ok_;
}
