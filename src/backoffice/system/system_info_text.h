#pragma once

// What a terminal tells of its machine, one line an item, for the hardware list.

#include <string>
#include <vector>

std::vector<std::string> BuildSystemInfoText();

// "  Drives:" and the capacity of each mounted disk.
void DescribeDrives(std::vector<std::string>& lines);
