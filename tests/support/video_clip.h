#pragma once

// A tiny video clip made for a test with the same media libraries that the program plays with:
// `frames` frames of 32 x 24 pixels at ten a second, frame n all of one grey (n x 40 % 256).

#include <string>

bool WriteVideoClip(const std::string& path, int frames);
