#pragma once

// One pending XML import file, handed to the data-packet import.
//
// A packet is taken exactly once, whatever stops the program. Before any of its tables is written
// it is renamed "<name>.run", which the listing of pending files does not take, and the record
// `kImportProgressPath` says that none of its tables is in; the record then goes with each
// table's rows, in the same transaction, so that it says how many are in. The next pass goes on
// with the tables that are not in, and the file is removed once every table was taken.
//
// A file that cannot be read, or a packet that a table stopped, is kept as "<name>.bad" (or
// "<name>.2.bad" and so on, beside an earlier one of the name), which the import does not take
// again, and the operator is told which table of which file was refused. A file that cannot be
// renamed is left where it is and not imported, and the operator is told.

#include <string>
#include <string_view>

class SMLnode;

// Names the packet under way and the number of its tables that are in, one a line.
inline constexpr std::string_view kImportProgressPath = "temp\\import.run";

// Reads the file and imports it as a data packet: 0, or -1 when a table stopped it.
int ImportXmlFile(const std::string& path);
// Goes on with the packets of the pattern's files that a stop left under way, from their first
// table that was not in. True when none is left under way.
bool FinishInterruptedImports(std::string_view pattern);
// Whether a packet of the pattern's files is under way.
bool AnImportIsUnderWay(std::string_view pattern);
// The data-packet import of a document: 0, or -1 when it is no packet or a table was refused.
int ImportDataPacket(SMLnode& document);
