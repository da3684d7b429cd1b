#pragma once

// Mode 3: requests, by touch or by keyboard.
void RequestsMode();
