#pragma once

// The About window: the company, a miniature of the screen as it was, the program's version and
// the radio transceiver's firmware.

#include <string>

class gtrl_bitmap;

inline constexpr const char* kProgramVersion = "5.16.0.%s";
inline constexpr const char* kBuildNumber = "10250";

// Stays until the toolbar is pressed; the escape bar only closes it, a mode button goes on to the
// main mode loop.
void ShowAboutWindow();

// An eighth of the frame's width and height, each pixel the mean of 16 frame pixels; the
// background colour when there is no frame yet.
gtrl_bitmap MakeScreenMiniature();

// "Transceiver firmware version: ..." or "Transceiver firmware not found", translated.
std::string TransceiverFirmwareLine();
