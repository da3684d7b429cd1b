#pragma once

// A terminal's filters turn what a magnetic card or a bar code holds into the text that the
// program uses: FLTIMG and FLTOMG for magnetic cards, FLTIBR and FLTOBR for bar codes.
//
// An input filter "__END__" and a character cuts the read before that character. Any other input
// filter reads one whole number out of the read, as scanf would ("%*3c%6lld" skips three
// characters and takes six digits); a read that yields none is dropped. The output filter then
// prints that number, as printf would ("%08lld"); when it is blank, the number is written plainly.

#include <optional>
#include <string>
#include <string_view>

struct CardFilter {
  std::string input;
  std::string output;
};

// A pattern of more than one number, or of a conversion that is not an integer's ("%s", "%c",
// "%f", "%n"...), becomes "%Ld"; "%%" and skipped fields ("%*3c") are left as they are.
std::string ValidateInputFilter(std::string_view pattern);

// Nothing when the read is to be dropped. An empty input filter leaves the read as it is.
std::optional<std::string> FilterCardData(std::string_view read, const CardFilter& filter);

struct CardFilters {
  CardFilter magnetic;
  CardFilter bar_code;
};
void SetCardFilters(CardFilters filters);
const CardFilters& CurrentCardFilters();
