#pragma once

// The happy hours and their prices.
void HappyHourScreen();
