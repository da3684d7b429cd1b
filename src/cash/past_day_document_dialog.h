#pragma once

// Picking one document of a consultable day, such as the purchase that a refund refers to.

#include <string>
#include <string_view>

struct Mesa;

// True when a document was chosen: `context` then holds its lines and header, `fiscal_number`
// its printed number, `tax_number` its buyer's and `process` its process. Documents of
// `excluded_type` are not offered.
bool SelectDocumentOfPastDay(Mesa& context, std::string_view title, std::string& fiscal_number,
                             std::string& tax_number, int excluded_type, int& process);
