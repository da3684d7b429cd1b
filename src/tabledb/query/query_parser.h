#pragma once

// The text of a query: statements one a line, each a nest of calls with bare words.
//
//   cancelled = Filter(fdocheader, canceled, =, 1)
//   Select(InnerJoin(cancelled, Select(employee, code, name), opening_emp, code), total, name)
//
// A call's argument may also run over several lines.

#include <string>
#include <string_view>
#include <vector>

struct QueryNode {
  // The operation's name, or the argument as written: its words with one blank between them, or a
  // text that stood in double quotes.
  std::string text;
  bool call = false;
  bool quoted = false;
  std::vector<QueryNode> arguments;
};

struct QueryStatement {
  std::string name;  // Empty when the statement binds no name.
  QueryNode expression;
};

struct ParsedQuery {
  std::vector<QueryStatement> statements;
  std::string error;  // Empty when the text was read.
};

ParsedQuery ParseQuery(std::string_view text);
// One expression without statements, such as a parameter's value.
ParsedQuery ParseQueryExpression(std::string_view text);
