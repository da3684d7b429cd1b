#pragma once

// "Origin Configuration": names the request origins 1 to 99 and the terminals and hand-helds of
// each. The changes are kept only on OK.
void ShowOriginConfig();
