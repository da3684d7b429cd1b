#pragma once

// Mode 4: the files of the back office.
void FilesMode();
