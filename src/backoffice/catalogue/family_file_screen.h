#pragma once

// The family file: names, deletion, and the values that a family hands to its new products. 0
// after OK, 1 after Cancel; OK needs EXPRT1. In the start-up assistant, OK and Cancel are its
// forward and back arrows.
int FamilyFileScreen(bool assistant = false);

// "New Family": a family, or a sub-family of the chosen upper family, which starts as a copy of
// it. The new code in the working copy of gtrlmfam, or -1.
int NewFamilyDialog();
