#pragma once

// One pending XML import file, handed to the data-packet import.

#include <string>

class SMLnode;

// Reads the file and removes it. A file that cannot be read is kept as "<name>.bad", which the
// import does not take again, so that a damaged or half-copied packet can still be looked at.
// Gives the data-packet import's result, 0 when nothing was imported.
int ImportXmlFile(const std::string& path);
// The data-packet import of a document; 0 when nothing was imported.
int ImportDataPacket(SMLnode& document);
