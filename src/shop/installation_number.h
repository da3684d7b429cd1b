#pragma once

// The number that identifies the installation to the outside services (the mobile wallet's
// references, the ticket campaigns), the same on every terminal of the site: the global key
// INSTNR, 0 when it is not set.
int GetInstallationNumber();
