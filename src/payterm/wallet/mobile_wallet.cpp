/*
 * Turns a bill's process number into the references printed for the customer, and back. A number
 * below 10,000,000 is run through a small block cipher keyed by the installation number, again and
 * again until the result is below that limit; deciphering walks the same path backwards. The long
 * reference prints the result in decimal, the short one in base 32 after a Verhoeff digit is
 * appended.
 */
#include "payterm/wallet/mobile_wallet.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/format.h"
#include "core/money.h"
#include "payterm/wallet/wallet_settings.h"
#include "shop/installation_number.h"

namespace {

// Must stay below 2^24 (16,777,216), so that a number fits one cipher block, and within the seven
// digits of the long reference.
constexpr int kReferenceLimit = 10'000'000;
// The cipher's round constant, fixed for good: references printed on bills must read back.
constexpr std::uint32_t kRoundConstant = 0x79B9;
constexpr int kCycles = 32;
constexpr std::uint32_t kHalf = 0xFFF;
constexpr std::uint32_t kSumMask = 0xFFFF;

using CipherKey = std::array<std::uint32_t, 4>;

// The bytes of the installation number's decimal text, padded with zeros, as four little-endian
// words.
CipherKey InstallationKey() {
  // Number 1234 gives the first word 0x34333231 and three zero words. Under another installation
  // number, references already printed decipher to other processes.
  const std::string text = Format("%d", GetInstallationNumber());
  std::array<std::uint8_t, 16> bytes{};
  std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
  CipherKey key{};
  for (std::size_t word = 0; word < key.size(); ++word) {
    for (std::size_t byte = 0; byte < 4; ++byte) {
      key[word] |= static_cast<std::uint32_t>(bytes[word * 4 + byte]) << (8 * byte);
    }
  }
  return key;
}

std::uint32_t Mix(std::uint32_t half) { return ((half << 4) ^ (half >> 5)) + half; }

// One 24-bit block: two 12-bit halves of a small Feistel network in the manner of XTEA.
std::uint32_t EncipherBlock(std::uint32_t block, const CipherKey& key) {
  std::uint32_t first = block & kHalf;
  std::uint32_t second = (block >> 12) & kHalf;
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    first = (first + (Mix(second) ^ (sum + key[sum & 3]))) & kHalf;
    sum = (sum + kRoundConstant) & kSumMask;
    second = (second + (Mix(first) ^ (sum + key[(sum >> 11) & 3]))) & kHalf;
  }
  return first | (second << 12);
}

std::uint32_t DecipherBlock(std::uint32_t block, const CipherKey& key) {
  std::uint32_t first = block & kHalf;
  std::uint32_t second = (block >> 12) & kHalf;
  // The sum on which enciphering ends: 32 * 0x79B9 = 0xF3720, cut to 0x3720.
  std::uint32_t sum = (kCycles * kRoundConstant) & kSumMask;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    // Undoes a cycle in reverse order: `second` was changed last, from the `first` and `sum` that
    // still stand here.
    second = (second - (Mix(first) ^ (sum + key[(sum >> 11) & 3]))) & kHalf;
    sum = (sum - kRoundConstant) & kSumMask;
    first = (first - (Mix(second) ^ (sum + key[sum & 3]))) & kHalf;
  }
  return first | (second << 12);
}

// Cycle walking: the block is a permutation of the 24-bit numbers, so walking on from a number
// below the limit comes back below it.
int WalkBelowLimit(std::uint32_t value, std::uint32_t (*step)(std::uint32_t, const CipherKey&)) {
  const CipherKey key = InstallationKey();
  // The value must start below the limit, since a cycle made only of larger numbers would never
  // end.
  do {
    value = step(value, key);
  } while (value >= static_cast<std::uint32_t>(kReferenceLimit));
  return static_cast<int>(value);
}

}  // namespace

int EncipherWalletProcess(int process) {
  // Processes 10,000,000 apart share a reference: 12,345,678 is enciphered as 2,345,678.
  return WalkBelowLimit(static_cast<std::uint32_t>(process % kReferenceLimit), EncipherBlock);
}

std::optional<int> DecipherWalletProcess(std::int64_t reference) {
  if (reference < 0 || reference >= kReferenceLimit) return std::nullopt;
  return WalkBelowLimit(static_cast<std::uint32_t>(reference), DecipherBlock);
}

std::string WalletBase32(std::int64_t value) {
  static constexpr std::string_view kAlphabet = "ybndrfg8ejkmcpqxot1uwisza345h769";
  std::string text;
  // The 1 taken off at each carry makes every length count afresh: 32 gives "y", then 32 / 32 - 1
  // = 0 gives another "y", then -1 ends it. A negative value gives an empty text.
  for (; value >= 0; value = value / 32 - 1) text += kAlphabet[value % 32];
  std::ranges::reverse(text);
  return text;
}

int VerhoeffCheckDigit(std::string_view digits) {
  static constexpr int kMultiplication[10][10] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
      {2, 3, 4, 0, 1, 7, 8, 9, 5, 6}, {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
      {4, 0, 1, 2, 3, 9, 5, 6, 7, 8}, {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
      {6, 5, 9, 8, 7, 1, 0, 4, 3, 2}, {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
      {8, 7, 6, 5, 9, 3, 2, 1, 0, 4}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};
  static constexpr int kPermutation[8][10] = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
      {5, 8, 0, 3, 7, 9, 6, 1, 4, 2}, {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
      {9, 4, 5, 3, 1, 2, 6, 8, 7, 0}, {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
      {2, 7, 9, 3, 8, 0, 6, 4, 1, 5}, {7, 0, 4, 6, 9, 1, 3, 2, 5, 8}};
  static constexpr int kInverse[10] = {0, 4, 3, 2, 1, 5, 6, 7, 8, 9};
  int check = 0;
  int position = 0;
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit < '0' || *digit > '9') continue;
    // Counted from the right, starting at 1 because position 0 belongs to the check digit to be
    // appended. For "236" the check goes 3, 1, 2, and the inverse of 2 is 3.
    check = kMultiplication[check][kPermutation[(position + 1) % 8][*digit - '0']];
    ++position;
  }
  return kInverse[check];
}

bool IsWalletPaymentEnabled() { return GetWalletSettings().entity > 0; }

std::string GetWalletLabel() { return GetWalletSettings().label; }

std::string FormatWalletReference(int process, double amount) {
  // An amount of zero or less prints as 000000; 12.50 prints as 001250.
  const double cents = amount > 0 ? RoundMoneyAmount(amount) * 100 : 0;
  return Format("%07d%07d%06.0f", GetWalletSettings().entity, EncipherWalletProcess(process),
                cents);
}

std::string FormatWalletShortReference(int process, double amount) {
  const int entity = GetWalletSettings().entity;
  const int reference = EncipherWalletProcess(process);
  // Covers entity and reference without padding, but not the amount. Entity 23 and reference 6
  // give check 3, so 63 is written: "z*y9".
  const int check = VerhoeffCheckDigit(Format("%d%d", entity, reference));
  return Format("%s*%s %.2f", WalletBase32(entity),
                WalletBase32(static_cast<std::int64_t>(reference) * 10 + check), amount);
}
