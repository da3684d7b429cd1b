#pragma once

// What the configuration keys set for the whole run: the money's formats and rounding.
void LoadSiteConfiguration();
// The language of MAINLG, once the dictionary is loaded; English when it has no such language.
void SelectMainLanguage();
