#pragma once

// The product file. 0 after OK, 1 after Cancel.
int ProductFileScreen(bool assistant = false);
