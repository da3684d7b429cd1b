#pragma once

// Counting an amount by its notes and coins: the face values are the parameter rows of type FCVL.

#include <optional>
#include <string_view>
#include <vector>

// Reads the face values again; the parameter table calls it when it changes.
void UpdateFaceValuesConfigured();
// Whether amount fields offer the counting: any face value above zero.
bool FaceValuesConfigured();
// From the largest.
const std::vector<double>& FaceValues();
void SetFaceValues(std::vector<double> values);

// The counted total, or nothing when cancelled. `amount` is the count to begin from, as one
// sum; a dialog that is not editable only shows it.
std::optional<double> FaceValueDialog(double amount, bool editable, std::string_view subtitle);
