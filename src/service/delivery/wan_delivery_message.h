#pragma once

#include <optional>

// A delivery order on the wide-area link: the client, the order's delivery data and its lines, at
// the places that the other sites and the queue files expect (a 676-byte head, then the packed
// lines).

#include <string>
#include <vector>

#include "network/wan_message.h"
#include "service/lines/lista_detalhe.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"

inline constexpr int kDeliveryClientBytes = 364;
inline constexpr int kDeliveryHeadBytes = 676;

class WAN_Message_Delivery : public WAN_Message {
 public:
  // With the head and an empty order-line list.
  WAN_Message_Delivery();

  std::vector<std::string> ShowInList() const override;

  // False, with nothing changed, when the lines cannot be packed.
  [[nodiscard]] bool SetLines(const ListaDetalhe& lines);
  void SetClient(const ClientRow& client);
  void SetDeliveryRecord(const DeliveryOrderRow& order);
  ClientRow GetClient() const;
  DeliveryOrderRow GetDeliveryRecord() const;
  // False, with the list empty, when the bytes are no whole list.
  [[nodiscard]] bool GetLines(ListaDetalhe& lines) const;

  // The local client that a pass made for this order when every order makes a client of its own,
  // so that the passes that the order waits for take that one and make no other. Kept in the
  // queue file, written with the client, so that it outlives a stop of the program too.
  std::optional<int> local_client;

  void WriteFileNote(ByteWriter& file) const override;
  void ReadFileNote(ByteReader& file) override;

 private:
  void EnsureSize(int size);
};
