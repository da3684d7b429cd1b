#pragma once

// A new envelope for the safe: its number, 0 when its code was refused, -1 when cancelled.
int NewEnvelopeDialog();
