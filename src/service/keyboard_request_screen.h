#pragma once

// Requests taken with the keyboard alone, for terminals without a touch screen.
void KeyboardRequestScreen();
