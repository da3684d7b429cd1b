#pragma once

// The radio hand-helds of the site and the employees that use them.
void RadioTerminalsScreen();
