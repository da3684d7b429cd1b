#pragma once

// The current date record that printed documents copy at their start.
void RefreshCurrentDateTime();
