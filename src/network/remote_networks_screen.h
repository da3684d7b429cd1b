#pragma once

// The wide-area links of the site (table gtrltwan), edited in the caller's edit session.
void RemoteNetworksScreen();
