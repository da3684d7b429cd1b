#pragma once

#include <string>

// "Image Selection": picks a product picture by name. OK puts the chosen name (empty for none)
// into `name`; Cancel leaves it.
void ImageSelectionDialog(std::string& name);
