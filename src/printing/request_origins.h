#pragma once

#include <optional>
#include <string>

// Where requests come from: each terminal and hand-held has a request origin. An origin is a code
// 1 to 99 of the configuration table with a name ("ORIGNM") and the sets of terminals ("ORIGPC")
// and of hand-helds ("ORIGRM") that belong to it. Origin 0 stands for "Others".

inline constexpr int kOthersOrigin = 0;

// The origin whose hand-held set (`remote`) or terminal set holds `number`; the lowest origin code
// wins, and 0 when none does.
int FindOriginForTerminal(bool remote, int number);

struct RequestOrigin {
  int code = 0;
  std::string name;
  std::string terminals;  // In the set text form.
  std::string remotes;
};

// The origin with that code, when it has a name.
std::optional<RequestOrigin> FindRequestOrigin(int code);
// Writes the three rows of the origin (inserting or replacing them).
bool StoreRequestOrigin(const RequestOrigin& origin);
// Erases the three rows. False when the code was not an origin.
bool EraseRequestOrigin(int code);
