#pragma once

// The tax rates and their exemption reasons.
void TaxRatesScreen();
