#pragma once

// REGISTA_MESA, the message that closes a table: i32 36, i32 the table's number, i32 the number of
// document parts, then each part's closing record followed by its table image, then the image of
// the whole table after the close. Nothing gives a part's size: each record is read by its
// payment count and each image by its own length.

#include <optional>
#include <vector>

#include "core/bytes.h"
#include "service/closing/fac_rec.h"
#include "shop/fecho_mesa.h"

struct ClosePart {
  FechoMesa record;
  Bytes image;
};

struct CloseMessage {
  int table_number = 0;
  std::vector<ClosePart> parts;
  Bytes final_image;
};

Bytes EncodeCloseMessage(const CloseMessage& message);
// Nothing when a record or an image is damaged, or bytes are left over.
std::optional<CloseMessage> DecodeCloseMessage(ByteSpan body);
