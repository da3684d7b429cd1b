#pragma once

// The "Happy Hour" notice: which areas have just entered (or left) a happy hour, between the
// previous state and the current one. It beeps, and closes by itself after 30 seconds. Nothing is
// shown when no area with a name changed that way, or while the screen saver runs.

class HappyState;

void ShowHappyHourChangeWindow(int number, bool entered, const HappyState& previous);
