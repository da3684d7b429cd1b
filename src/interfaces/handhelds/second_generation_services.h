#pragma once

// What the second-generation hand-helds ask of the server, on the request ports of their link:
// an employee's status, and requests by code.

#include <cstdint>

#include "core/bytes.h"

// The ports of a request by code.
inline constexpr std::uint8_t kAntennaV2RequestPorts = 4;
// A status asked without a PIN.
inline constexpr int kNoTypedPin = 0xffff;

// The employee's permissions, as the hand-held enforces them.
void SendHandheldEmployeeStatus(int employee, int typed_pin, int handheld);
// The lists that the hand-held shows, as list records in messages of 64-byte chunks: employees,
// products, families and their index, printers, cashiers and payment methods.
void SendAntennaV2Lists(int handheld);
// A request by code from the hand-held.
void RunAntennaV2Request(int handheld, std::uint8_t ports, ByteSpan payload);
