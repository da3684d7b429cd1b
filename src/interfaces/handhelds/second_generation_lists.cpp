// The lists that a second-generation hand-held downloads, and the messages that carry them.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "interfaces/handhelds/second_generation_services.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr std::uint8_t kListPorts = 0x33;
// Requests by code are answered on these ports, so the download's closing message goes there and
// not with the lists.
constexpr std::uint8_t kAnswerPorts = 0x44;
constexpr std::uint8_t kClockMessage = 3;
// A record's first byte joins the kind with what to do: 0x22 creates a list, 0x12 carries data,
// 0x32 links two list ids.
constexpr std::uint8_t kListKind = 2;
constexpr std::uint8_t kCreateRecord = 0x20;
constexpr std::uint8_t kDataRecord = 0x10;
constexpr std::uint8_t kLinkRecord = 0x30;
constexpr std::uint16_t kFirstListId = 30;
constexpr std::size_t kChunk = 64;
constexpr int kListsDownloadCode = 25;
constexpr int kAllFamiliesCode = 15;
constexpr int kMainFamilyStep = 100;

struct ListEntry {
  int code = 0;
  std::string text;
};

// A query must select the code first and the text second; a result with fewer than two columns
// gives no entries. The texts are copied, as the entries outlive the local result.
std::vector<ListEntry> QueryEntries(std::string_view query) {
  std::vector<ListEntry> entries;
  const QueryResult result = RunQuery(query);
  const tabela& table = result.table();
  if (table.field_count() < 2) return entries;
  for (const RowView row : table) {
    entries.push_back({static_cast<int>(row.Int(0)), std::string(row.Text(1))});
  }
  return entries;
}

// {count, width, entries {u16 code, the text in width - 2 bytes}}: the text ends with a zero, and
// all of it but its first character, which is plain, in ISO 8859-15.
Bytes SimpleList(const std::vector<ListEntry>& entries, std::size_t width) {
  ByteWriter list;
  list.U16(static_cast<std::uint16_t>(entries.size())).U8(static_cast<std::uint8_t>(width));
  for (const ListEntry& entry : entries) {
    list.U16(static_cast<std::uint16_t>(entry.code));
    // Width 16 leaves 14 bytes after the code: at most 13 of text and the closing zero. A width
    // below 3 would make the subtraction wrap.
    const std::string text = entry.text.substr(0, width - 3);
    std::string sent = text.empty() ? std::string() : ToAscii(text.substr(0, 1)).substr(0, 1);
    if (text.size() > 1) sent += OwnTextToLatin9(text.substr(1));
    sent.resize(std::min(sent.size(), width - 3));
    Bytes field(width - 2, 0);
    std::copy(sent.begin(), sent.end(), field.begin());
    list.Append(field);
  }
  return list.Take();
}

struct ProductLists {
  std::vector<ListEntry> products;
  std::vector<ListEntry> families;
  Bytes family_index;
  Bytes product_index;
};

// Builds both lists and a two-level index over them. Take products 0, 1 and 2 with the name order
// 2, 0, 1, and the families (All) and one that holds product 0 only. The product index is then 2,
// 0, 1, 0, 0, 0 and the family index {0, 3}, {6, 1}: a byte offset into the product index, then a
// count.
ProductLists BuildProductLists() {
  ProductLists lists;
  lists.products = QueryEntries(
      "Sort(Filter(Select(Filter(product,deleted,=,0),order_code,short_name),order_code,<>,0),"
      "order_code,asc)");
  for (ListEntry& family :
       QueryEntries("Sort(Select(Filter(family,deleted,=,0),code,short_name),short_name,asc)")) {
    // Codes that are multiples of 100 are left out, 0 among them. A product of such a family, or
    // one whose row is not found below, appears only under (All).
    if (family.code % kMainFamilyStep != 0) lists.families.push_back(std::move(family));
  }
  lists.families.push_back({kAllFamiliesCode, TranslateText("(All)")});
  // Sorted again, as (All) takes the place of its translated text. The family index follows this
  // order, so the families must not be reordered later.
  std::ranges::stable_sort(lists.families, [](const ListEntry& a, const ListEntry& b) {
    return CompareTextFolded(a.text, b.text) < 0;
  });

  // The products' positions in their list, in the order of their names.
  std::vector<std::size_t> by_name(lists.products.size());
  for (std::size_t at = 0; at < by_name.size(); ++at) by_name[at] = at;
  std::ranges::stable_sort(by_name, [&](std::size_t a, std::size_t b) {
    return CompareTextFolded(lists.products[a].text, lists.products[b].text) < 0;
  });
  std::vector<int> family_of(lists.products.size(), 0);
  for (std::size_t at = 0; at < lists.products.size(); ++at) {
    if (const auto row = gtrlmart.FindByFields(&ProductRow::order_code, lists.products[at].code)) {
      family_of[at] = row->family_code;
    }
  }
  // Each product needs at most two places, one under (All) and one under its own family.
  const std::size_t slots = 2 * lists.products.size();
  std::vector<std::uint16_t> positions;
  ByteWriter family_index;
  for (const ListEntry& family : lists.families) {
    const std::size_t first = positions.size();
    for (const std::size_t product : by_name) {
      if (family.code != kAllFamiliesCode && family_of[product] != family.code) continue;
      if (positions.size() < slots) positions.push_back(static_cast<std::uint16_t>(product));
    }
    family_index.U16(static_cast<std::uint16_t>(2 * first))
        .U16(static_cast<std::uint16_t>(positions.size() - first));
  }
  lists.family_index = family_index.Take();
  ByteWriter product_index;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    // Unused slots hold 0, which is also a valid position; only the counts in the family index
    // tell where the entries end.
    product_index.U16(slot < positions.size() ? positions[slot] : 0);
  }
  lists.product_index = product_index.Take();
  return lists;
}

// The order is part of the protocol: the first becomes list 31 and is linked to 1, the eighth
// becomes 38 and is linked to 8. A list added in the middle would renumber those after it.
std::vector<Bytes> BuildLists() {
  ProductLists products = BuildProductLists();
  std::vector<ListEntry> printers;
  for (const ListedDevice& printer : ListDevicePrinters(PrinterListing::kTicketPrinters)) {
    printers.push_back({printer.number, printer.name});
  }
  return {
      SimpleList(QueryEntries("Sort(Select(Filter(employee, deleted, =, 0),code,internal_name),"
                              "internal_name,asc)"),
                 19),
      SimpleList(products.products, 16),
      SimpleList(products.families, 16),
      std::move(products.family_index),
      std::move(products.product_index),
      SimpleList(printers, 24),
      SimpleList(QueryEntries("Sort(Select(gtrlcaix,codigo,dscr),dscr,asc)"), 22),
      SimpleList(QueryEntries("Sort(Select(Filter(Filter(paymentmethod,deleted,=,0),forpay,=,1),"
                              "code,name),name,asc)"),
                 20),
  };
}

void AppendCreateRecord(ByteWriter& payload, std::uint16_t list) {
  payload.U8(kListKind | kCreateRecord).U16(list).U32(0);
}

void Queue(int handheld, std::uint8_t ports, Bytes payload) {
  QueueAntennaV2Message({.destination = static_cast<std::uint8_t>(handheld),
                         .ports = ports,
                         .payload = std::move(payload)});
}

}  // namespace

void SendAntennaV2Lists(int handheld) {
  const auto now = static_cast<std::uint32_t>(Now());
  ByteWriter clock;
  clock.U8(kClockMessage).U32(now).U8(0).U32(now).U8(0);
  Queue(handheld, kAntennaV2ScreenPorts, clock.Take());

  const std::vector<Bytes> lists = BuildLists();
  std::size_t total = 0;
  // Rounds up to whole chunks: 130 bytes count as 3. The total cannot be 0, since even a simple
  // list without entries has its 3-byte header.
  for (const Bytes& list : lists) total += (list.size() + kChunk - 1) / kChunk;
  std::size_t sent = 0;
  for (std::size_t index = 0; index < lists.size(); ++index) {
    const Bytes& list = lists[index];
    const auto id = static_cast<std::uint16_t>(kFirstListId + index + 1);
    for (std::size_t offset = 0; offset < list.size(); offset += kChunk) {
      const std::size_t length = std::min(kChunk, list.size() - offset);
      ByteWriter payload;
      // The percentage done before this chunk: the third of 10 messages says 20. The links message
      // is the one that says 100.
      payload.U8(static_cast<std::uint8_t>(sent * 100 / total));
      // The create record goes once per list, ahead of its first data. With a full chunk such a
      // message has 80 bytes, within the 113 that go.
      if (offset == 0) AppendCreateRecord(payload, id);
      payload.U8(kListKind | kDataRecord).U16(id).U32(static_cast<std::uint32_t>(offset));
      payload.U8(static_cast<std::uint8_t>(length)).Append(ByteSpan(list).subspan(offset, length));
      Queue(handheld, kListPorts, payload.Take());
      ++sent;
    }
  }
  // Queued behind all the chunks, so that the data of lists 31 to 38 goes ahead of the links to
  // them. Eight pairs of records and the percentage take 97 bytes; a ninth pair would make 109.
  ByteWriter links;
  links.U8(100);
  for (std::uint16_t list = 1; list <= lists.size(); ++list) {
    AppendCreateRecord(links, list);
    links.U8(kListKind | kLinkRecord)
        .U16(static_cast<std::uint16_t>(kFirstListId + list))
        .U16(list);
  }
  Queue(handheld, kListPorts, links.Take());
  ByteWriter done;
  done.U16(kListsDownloadCode);
  Queue(handheld, kAnswerPorts, done.Take());
}
