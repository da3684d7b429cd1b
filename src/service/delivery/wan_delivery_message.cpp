/*
 * Packs a delivery order into the flat payload of a WAN message and unpacks it again. The client's
 * fields come first, the order's fields follow, and the serialized lines take everything after the
 * fixed head. Writers go through Head and readers through HeadReader, both using the same offsets,
 * so a changed offset or width has to suit both directions. The three setters may run in any
 * order, since each one keeps the parts that the others wrote. The local client is no part of the
 * payload; it travels in the queue file's note.
 */
#include "service/delivery/wan_delivery_message.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"

namespace {

// After the payload of a queue file: the local client made for the order by an earlier pass.
constexpr std::uint32_t kLocalClientNote = 0x434C4943;
// The order part starts with four integers, 364 to 379. Its texts then follow without gaps: 380 +
// 41 = 421, 421 + 121 = 542, 542 + 121 = 663. The last three integers start at 664 and end at 676,
// which is kDeliveryHeadBytes.
constexpr int kOrderAt = 364;
constexpr int kRespAt = 380;
constexpr int kObsfAt = 421;
constexpr int kObspAt = 542;
constexpr int kPaymentAt = 664;

// One field of the head: where it lies and how wide it is.
struct Field {
  int at;
  int width;
};

// Texts are packed end to end, while numbers start at multiples of four. kTaxNumber ends at 184 +
// 21 = 205, so kDiscountGroup lies at 208 and three bytes stay unused. Moving one field shifts the
// layout for queue files already written.
constexpr Field kCode{0, 4}, kAssociate{4, 4}, kName{8, 41}, kAddress{49, 36}, kCity{85, 31},
    kPostalCode{116, 26}, kPhone{142, 21}, kFax{163, 21}, kTaxNumber{184, 21},
    kDiscountGroup{208, 4}, kCardNumber{212, 4}, kCardExpiration{216, 4}, kMonolevel{220, 4},
    kQuality{224, 4}, kCreditLimit{228, 8}, kTotalCredit{236, 8}, kTotalDebt{244, 8},
    kBalance{252, 8}, kBirthDate{260, 4}, kZone{264, 4}, kObs{268, 47}, kPoints{316, 4},
    kAddressObs{320, 41};

// Writes into a payload that it does not own. The caller must have grown the payload first,
// because Put does not compare the offset with the span's size.
class Head {
 public:
  explicit Head(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  void Int(Field field, std::int64_t value) {
    ByteWriter writer;
    writer.I32(static_cast<std::int32_t>(value));
    Put(field, writer.bytes());
  }
  void Money(Field field, double value) {
    ByteWriter writer;
    writer.Double(value);
    Put(field, writer.bytes());
  }
  void Text(Field field, std::string_view text) {
    ByteWriter writer;
    writer.FixedText(text, static_cast<std::size_t>(field.width));
    Put(field, writer.bytes());
  }

 private:
  // Copies no more than the field's width, so a value that is too long cannot run into its
  // neighbour.
  void Put(Field field, ByteSpan bytes) {
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), field.width),
                bytes_.begin() + field.at);
  }
  std::span<std::uint8_t> bytes_;
};

class HeadReader {
 public:
  explicit HeadReader(ByteSpan bytes) : bytes_(bytes) {}

  int Int(Field field) const { return Reader(field).I32(); }
  double Money(Field field) const { return Reader(field).Double(); }
  std::string Text(Field field) const {
    return StrTrimRight(Reader(field).FixedText(static_cast<std::size_t>(field.width)));
  }

 private:
  // A field that would end beyond the payload gets an empty reader instead of a subspan past the
  // end, so a short message can still be queried field by field.
  ByteReader Reader(Field field) const {
    if (static_cast<std::size_t>(field.at + field.width) > bytes_.size())
      return ByteReader(ByteSpan());
    return ByteReader(bytes_.subspan(field.at, field.width));
  }
  ByteSpan bytes_;
};

// A row as a list 18 cells wide shows it: the quantity and the description.
std::vector<std::string> LineTexts(const ListaDetalhe& lines) {
  std::vector<std::string> texts;
  for (const LineRow row : lines.Rows(false)) {
    const LinhaDetalhe& line = lines.lines[row.line];
    // Addon numbers start at 1, with 0 meaning the line itself; addon 2 is therefore addons[1].
    const LineData& part = row.addon == 0 ? line.data() : line.addons[row.addon - 1];
    const auto product = gtrlmart.FindByKey(part.product_code);
    // A product missing from the catalogue still gets a row, with its quantity to one decimal: 2
    // shows as "2.0".
    const std::string quantity =
        product ? FormatProductQuantity(part.qnt, *product) : Format("%.1f", part.qnt);
    texts.push_back(Format(row.addon != 0 ? " %s %s" : "%s %s", quantity, part.description));
  }
  return texts;
}

std::unique_ptr<WAN_Message> MakeDeliveryMessage() {
  return std::make_unique<WAN_Message_Delivery>();
}

// The comma expression registers the maker during static initialisation and then yields true as
// the constant's value.
const bool kMakerRegistered = (SetWanDeliveryMessageMaker(MakeDeliveryMessage), true);

}  // namespace

WAN_Message_Delivery::WAN_Message_Delivery() : WAN_Message(kWanDeliveryMessage) {
  static_cast<void>(kMakerRegistered);
  static_cast<void>(SetLines(ListaDetalhe{}));
}

// Only grows the payload, so packed lines beyond the requested size survive. The old bytes are
// copied out first and put back, so nothing depends on what SetSize does with them.
void WAN_Message_Delivery::EnsureSize(int size) {
  if (payload_size() >= size) return;
  const Bytes kept(payload().begin(), payload().end());
  SetSize(size);
  std::ranges::copy(kept, payload().begin());
}

bool WAN_Message_Delivery::SetLines(const ListaDetalhe& lines) {
  ByteWriter packed;
  // Packing comes before any change to the payload, which is what leaves the message intact on
  // failure.
  if (!lines.Serialize(packed)) return false;
  const ByteSpan current = std::as_const(*this).payload();
  // The head is saved at its full length, padded with zeros if the payload was shorter, because
  // SetSize then fits the payload to the new lines. With 100 packed bytes the size becomes 776.
  Bytes head(current.begin(), current.begin() + std::min<int>(payload_size(), kDeliveryHeadBytes));
  head.resize(kDeliveryHeadBytes, 0);
  SetSize(kDeliveryHeadBytes + static_cast<int>(packed.size()));
  std::ranges::copy(head, payload().begin());
  std::ranges::copy(packed.bytes(), payload().begin() + kDeliveryHeadBytes);
  return true;
}

void WAN_Message_Delivery::SetClient(const ClientRow& client) {
  EnsureSize(kDeliveryClientBytes);
  // Clears the client part, including the gaps between fields, so nothing of an earlier client
  // remains. The order part from 364 on is not touched.
  std::fill_n(payload().begin(), kDeliveryClientBytes, 0);
  Head head(payload());
  head.Int(kCode, client.code);
  head.Int(kAssociate, client.associate);
  head.Text(kName, client.name);
  head.Text(kAddress, client.address);
  head.Text(kCity, client.city);
  head.Text(kPostalCode, client.postal_code);
  head.Text(kPhone, client.phone);
  head.Text(kFax, client.fax);
  head.Text(kTaxNumber, client.tax_number);
  head.Int(kDiscountGroup, client.discount_group);
  head.Int(kCardNumber, client.card_number);
  head.Int(kCardExpiration, client.card_expiration);
  head.Int(kMonolevel, client.monolevel_client);
  head.Int(kQuality, client.quality);
  head.Money(kCreditLimit, client.credit_limit);
  head.Money(kTotalCredit, client.total_credit);
  head.Money(kTotalDebt, client.total_debt);
  head.Money(kBalance, client.balance);
  head.Int(kBirthDate, client.birth_date);
  head.Int(kZone, client.zone);
  head.Text(kObs, client.obs);
  head.Int(kPoints, client.points);
  head.Text(kAddressObs, client.address_obs);
}

void WAN_Message_Delivery::SetDeliveryRecord(const DeliveryOrderRow& order) {
  EnsureSize(kDeliveryHeadBytes);
  // Clears from 364 up to 676 only, between the client and the lines, so both of those stay as
  // they were.
  std::fill(payload().begin() + kOrderAt, payload().begin() + kDeliveryHeadBytes, 0);
  Head head(payload());
  head.Int({kOrderAt, 4}, order.proc);
  head.Int({kOrderAt + 4, 4}, order.lock ? 1 : 0);
  head.Int({kOrderAt + 8, 4}, order.entr);
  head.Int({kOrderAt + 12, 4}, order.mesa);
  head.Text({kRespAt, 41}, order.resp);
  head.Text({kObsfAt, 121}, order.obsf);
  head.Text({kObspAt, 121}, order.obsp);
  head.Int({kPaymentAt, 4}, order.mpag);
  head.Int({kPaymentAt + 4, 4}, order.hora);
  head.Int({kPaymentAt + 8, 4}, order.ccli);
}

ClientRow WAN_Message_Delivery::GetClient() const {
  const HeadReader head(payload());
  return {.code = head.Int(kCode),
          .associate = head.Int(kAssociate),
          .name = head.Text(kName),
          .address = head.Text(kAddress),
          .city = head.Text(kCity),
          .postal_code = head.Text(kPostalCode),
          .phone = head.Text(kPhone),
          .fax = head.Text(kFax),
          .tax_number = head.Text(kTaxNumber),
          .discount_group = head.Int(kDiscountGroup),
          .card_number = head.Int(kCardNumber),
          .card_expiration = head.Int(kCardExpiration),
          .monolevel_client = head.Int(kMonolevel),
          .quality = head.Int(kQuality),
          .credit_limit = head.Money(kCreditLimit),
          .total_credit = head.Money(kTotalCredit),
          .total_debt = head.Money(kTotalDebt),
          .balance = head.Money(kBalance),
          .birth_date = head.Int(kBirthDate),
          .zone = head.Int(kZone),
          .obs = head.Text(kObs),
          .points = head.Int(kPoints),
          .address_obs = head.Text(kAddressObs)};
}

DeliveryOrderRow WAN_Message_Delivery::GetDeliveryRecord() const {
  const HeadReader head(payload());
  return {.proc = head.Int({kOrderAt, 4}),
          .lock = head.Int({kOrderAt + 4, 4}) != 0,
          .entr = head.Int({kOrderAt + 8, 4}),
          .mesa = head.Int({kOrderAt + 12, 4}),
          .resp = head.Text({kRespAt, 41}),
          .obsf = head.Text({kObsfAt, 121}),
          .obsp = head.Text({kObspAt, 121}),
          .mpag = head.Int({kPaymentAt, 4}),
          .hora = head.Int({kPaymentAt + 4, 4}),
          .ccli = head.Int({kPaymentAt + 8, 4})};
}

// A payload shorter than the head has no place for lines, so the list is emptied here; otherwise
// Deserialize decides the result.
bool WAN_Message_Delivery::GetLines(ListaDetalhe& lines) const {
  const ByteSpan bytes = payload();
  if (bytes.size() < static_cast<std::size_t>(kDeliveryHeadBytes)) {
    lines = {};
    return false;
  }
  ByteReader reader(bytes.subspan(kDeliveryHeadBytes));
  return lines.Deserialize(reader);
}

// Writes eight bytes, the marker and the code, or nothing at all when no local client was made.
void WAN_Message_Delivery::WriteFileNote(ByteWriter& file) const {
  if (local_client) file.U32(kLocalClientNote).I32(*local_client);
}

void WAN_Message_Delivery::ReadFileNote(ByteReader& file) {
  local_client.reset();
  // A file without a note is normal and leaves local_client empty. The size is tested first so
  // that the marker and code are read only when both can be there.
  if (file.remaining() < 8 || file.U32() != kLocalClientNote) return;
  const std::int32_t code = file.I32();
  if (file.ok() && code > 0) local_client = code;
}

std::vector<std::string> WAN_Message_Delivery::ShowInList() const {
  std::vector<std::string> texts = {TranslateText("Delivery Message:")};
  if (const auto network = gtrltwan.FindByKey(destination_network)) {
    texts.push_back(TranslateText("  Dest.: %s", network->nome));
  }
  const ClientRow client = GetClient();
  const DeliveryOrderRow order = GetDeliveryRecord();
  for (const std::string& text : {client.name, client.phone, client.city, client.postal_code,
                                  client.address_obs, client.obs, order.obsf, order.obsp}) {
    // Blank fields are left out, so the length of the list varies with what the client and order
    // contain.
    if (!StrTrim(text).empty()) texts.push_back(Format("  %s", text));
  }
  texts.emplace_back();
  ListaDetalhe lines;
  if (GetLines(lines)) {
    for (const std::string& text : LineTexts(lines)) texts.push_back(Format("  %s", text));
  }
  return texts;
}
