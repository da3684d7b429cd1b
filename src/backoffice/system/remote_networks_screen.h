#pragma once

// "Remote Networks": the sites of the wide-area link (table gtrltwan) and the delivery settings of
// the link, edited in the caller's edit session of gtrltwan.
void RemoteNetworksScreen();
