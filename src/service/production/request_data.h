#pragma once

// The request-data message as a request-data device reads it back.

#include <optional>
#include <string>

#include "core/bytes.h"
#include "service/lines/lista_detalhe.h"

struct RequestData {
  int table = 0;
  int process = 0;
  int kind = 0;  // A RequestKind.
  std::string title;
  ListaDetalhe lines;
};

// Empty for a message that is not request data or does not read whole.
std::optional<RequestData> ReadRequestData(ByteSpan bytes);
