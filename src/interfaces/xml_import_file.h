#pragma once

// One pending XML import file, handed to the data-packet import.

#include <string>

class SMLnode;

// Reads the file and imports it as a data packet. A file that cannot be read is kept as
// "<name>.bad", which the import does not take again, so that a damaged or half-copied packet can
// still be looked at; a packet is set aside so before its tables are written, and removed once all
// were taken. One that a table stopped stays there, and the operator is told which.
// Gives the data-packet import's result: 0, or -1 when a table stopped it.
int ImportXmlFile(const std::string& path);
// The data-packet import of a document: 0, or -1 when it is no packet or a table was refused.
int ImportDataPacket(SMLnode& document);
