#pragma once

// The euro's exchange rate and which currency is the base and which is shown.
void EuroConfigurationScreen();
