#pragma once

// The day's sales as rows of the financial close: base and VAT by kind of sale and tax code, built
// anew from the day's documents before every step.

void RecomputeSalesRows();
