#pragma once

// Access levels, their options and the site's passwords.
void AccessControlScreen();
