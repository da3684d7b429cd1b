#pragma once

// The "Device Configuration" window of the maintenance menu: every terminal's device tree, edited
// in memory; OK checks the ports, saves and makes every terminal restart its drivers, Cancel reads
// the file again. One terminal at a time holds it.

#include <cstdint>

class DriverInfo;
class SMLnode;

void ShowDeviceConfiguration();

// The types allowed on the slot of a parent type (or kTopLevelParent); 0 when none was chosen.
std::uint32_t ChooseDeviceType(std::uint32_t parent, std::uint32_t slot);
// Fills the record from a preset of its type, or without a record the terminal from a terminal
// preset.
void SelectNamedConfiguration(int terminal, DriverInfo* record, const SMLnode& presets);
// Asks for a name and exports this terminal's running devices under it.
void AskConfigurationName();
