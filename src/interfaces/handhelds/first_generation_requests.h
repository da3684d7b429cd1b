#pragma once

// The server's side of the first-generation hand-helds. A receiver relays every packet that it
// hears as FROM_ANTENA; the server decodes it, drops a packet that the hand-held sent again, and
// hands the request to the employee commands (letter 'O') or to the table service. Receipts ('R')
// are decoded at once, so that they take effect before the next send; every other packet waits for
// an idle pass. A packet that holds more than 34 pairs, or fewer than it says, is dropped whole.

#include "core/bytes.h"
#include "network/dispatch.h"

// Only the server serves them.
void HandleFromAntena(const NetMessage& message);
// A packet heard by the receiver of that device number.
void DecodeRadioComPacket(ByteSpan packet, int antenna);

// A bill's or a partial payment's aux as the hand-held sends it, in the form the table service
// reads: the method in bits 0-2 (0 is method 1), and from 8 on the print flag in bit 7.
int RecodePaymentAux(int aux);

// The idle task that decodes the waiting packets, from start-up to shutdown; the stop also forgets
// every hand-held.
void StartAntennaRequestsTask();
void StopAntennaRequestsTask();
