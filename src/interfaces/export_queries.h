#pragma once

// The queries of files\data\export.cfg, run at the day close into one XML file of the business
// date, files\export\q2403150.002, whose root "dataset" holds an XML table document per query.
// Its child "config" may ask with "compress" for the file to be gzip data under the same name.

#include <string>

void ExportQueries();
// The output file for the business date and store.
std::string ExportQueriesPath();
