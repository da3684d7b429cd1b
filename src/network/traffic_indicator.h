#pragma once

// The network icon of the toolbar shows how many bytes went through in the last moment.

#include <cstddef>

void CountTraffic(std::size_t sent, std::size_t received);
void StartTrafficIndicator();
void StopTrafficIndicator();
// The icon's level, 0 to 5, for that many bytes.
int TrafficLevel(std::size_t bytes);
