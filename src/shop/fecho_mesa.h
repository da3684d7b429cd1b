#pragma once

// The closing and payment record of a table: who closes it, from where, into which document, how
// it is printed, the change given and the payments. It travels to the server byte for byte in the
// close message, so its serialised form is a wire format: a 1060-byte fixed part, then one 68-byte
// line a payment, all little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "tabledb/dictionary/documents.h"

inline constexpr std::size_t kFechoMesaFixedSize = 1060;
inline constexpr std::size_t kFechoMesaReservedSize = 1024;
inline constexpr std::size_t kPaymentLineSize = 68;
inline constexpr std::size_t kPaymentDescriptionSize = 19;  // 18 characters and the zero.
inline constexpr std::size_t kPaymentTaxNumberSize = 33;
inline constexpr int kClientAccountMethod = 0;

// How the document of a close is printed (`doc_imp`).
enum class DocPrint {
  kNotPrinted = 0,
  kPrinted = 1,
  kClientAccountInvoice = 2,
  kWithoutDetails = 6,
  kExternalSoftware = 8,
  kManualInvoice = 11,
};

struct PaymentLine {
  double amount = 0;  // Negative on credit documents.
  int method = 0;     // 0 is the client account.
  int client = kNoClient;
  std::string dscr;  // At most 18 characters; longer texts are cut when stored.
  std::string nif;   // The customer's tax number, at most 32 characters.

  bool operator==(const PaymentLine&) const = default;
};

// The description of a payment that nothing else was typed for, translated and cut to fit.
std::string DefaultPaymentDescription(int table_number);

struct FechoMesa {
  int closing_emp = 0;
  int origin = 0;  // The request origin of the terminal or hand-held.
  int device = 0;  // 1 for a radio hand-held, through the server.
  int doc_type = 0;
  int doc_imp = 0;
  int related_proc = 0;  // The process of the document refunded; 0 for none.
  double change = 0;     // Handed back to the customer.
  // Passed unchanged to the document writer and printer; every close leaves it zero.
  std::array<std::uint8_t, kFechoMesaReservedSize> reserved{};
  std::vector<PaymentLine> payments;

  // Replaces the payments with a copy of `lines`, each cut to its field sizes.
  void SetPayments(std::span<const PaymentLine> lines);
  void CopyFrom(const FechoMesa& other);
  // The reserved block as the text that documents print after their footer.
  std::string ReservedText() const;

  std::size_t SerializedSize() const {
    return kFechoMesaFixedSize + kPaymentLineSize * payments.size();
  }
  void Serialize(ByteWriter& writer) const;
  Bytes Serialize() const;
  // Reads a record and its payments; nothing when the bytes end before its last payment. The
  // record is changed only when it was read whole.
  [[nodiscard]] bool Deserialize(ByteReader& reader);

  bool operator==(const FechoMesa&) const = default;
};
