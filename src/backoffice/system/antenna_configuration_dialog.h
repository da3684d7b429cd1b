#pragma once

// The "Antenna Configuration" dialog: the site's settings of the first-generation hand-helds.
void AntennaConfigurationDialog();
