#pragma once

// The site's general definitions: options, zone, days off.
void GeneralDefinitionsScreen();
