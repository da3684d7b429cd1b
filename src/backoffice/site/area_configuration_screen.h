#pragma once

// The areas of the site and their tables.
void AreaConfigurationScreen();
