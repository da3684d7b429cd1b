#pragma once

// The family file. 0 after OK, 1 after Cancel.
int FamilyFileScreen(bool assistant = false);
