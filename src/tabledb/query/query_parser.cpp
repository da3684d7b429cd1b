/*
 * A recursive descent parser that turns query text into statements and nested nodes, without
 * checking what a name means. Script reads one statement a line and Alone a single expression.
 * Both go through Expression, which hands over to Call at a parenthesis, and Call comes back to
 * Expression for each argument. They share the position `at_`, which moves forward except where
 * BoundName puts it back. A method that returns false has left its message in `error_`, where the
 * first message wins.
 */
#include "tabledb/query/query_parser.h"

#include "core/format.h"
#include "tabledb/query/query_limits.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedQuery Script() {
    ParsedQuery parsed;
    if (text_.size() > kQueryLimits.text_size) return Failed("QUERY: query too long");
    while (!AtEnd()) {
      SkipBlanks(false);
      if (AtEnd()) break;
      // Passes over empty lines and the line break that ended the statement before.
      if (Peek() == '\n') {
        ++at_;
        continue;
      }
      QueryStatement statement;
      statement.name = BoundName();
      if (!Expression(0, statement.expression)) return Failed();
      SkipBlanks(false);
      if (!AtEnd() && Peek() != '\n') return Failed(Unexpected());
      parsed.statements.push_back(std::move(statement));
    }
    if (parsed.statements.empty()) return Failed("QUERY: empty query");
    return parsed;
  }

  ParsedQuery Alone() {
    ParsedQuery parsed;
    if (text_.size() > kQueryLimits.text_size) return Failed("QUERY: query too long");
    QueryStatement statement;
    // Starting at depth 1 makes line breaks count as blanks, as they do inside a call. Empty text
    // is no error but gives an empty node, so a result without an error has exactly one statement.
    if (!Expression(1, statement.expression)) return Failed();
    SkipBlanks(true);
    if (!AtEnd()) return Failed(Unexpected());
    parsed.statements.push_back(std::move(statement));
    return parsed;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }

  // Inside a call a line break is a blank.
  void SkipBlanks(bool inside_call) {
    while (!AtEnd() && (IsBlank(Peek()) || (inside_call && Peek() == '\n'))) ++at_;
  }

  // "name =" at the start of a statement, taken off the text; empty when there is none.
  std::string BoundName() {
    // The characters read count as a name only once a "=" follows them. Otherwise the position
    // goes back, so that the "Filter" of "Filter(...)" is read again as part of the expression.
    const std::size_t start = at_;
    while (!AtEnd() && IsNameCharacter(Peek())) ++at_;
    const std::string name(text_.substr(start, at_ - start));
    SkipBlanks(false);
    if (!name.empty() && !AtEnd() && Peek() == '=') {
      ++at_;
      return name;
    }
    at_ = start;
    return {};
  }

  bool Expression(int depth, QueryNode& node) {
    if (depth > kQueryLimits.depth) return Fail("QUERY: query nested too deeply");
    const bool inside_call = depth > 0;
    SkipBlanks(inside_call);
    int words = 0;
    for (;;) {
      if (AtEnd()) break;
      const char c = Peek();
      if (c == ',' || c == ')' || (c == '\n' && !inside_call)) break;
      if (c == '(') {
        // The name of a call is one bare word, so "a b(c)" fails at character 4.
        if (words != 1 || node.quoted) return Fail(Unexpected());
        if (!Call(depth, node)) return false;
        SkipBlanks(inside_call);
        return true;
      }
      if (node.quoted) return Fail(Unexpected());
      if (c == '"') {
        if (words > 0) return Fail(Unexpected());
        const std::size_t close = text_.find('"', at_ + 1);
        if (close == std::string_view::npos) return Fail("QUERY: Unterminated text");
        node.text = text_.substr(at_ + 1, close - at_ - 1);
        node.quoted = true;
        at_ = close + 1;
      } else {
        // The character here is none of those that end the loop below, so at least one is taken
        // and the outer loop cannot stand still.
        const std::size_t start = at_;
        while (!AtEnd() && !IsBlank(Peek()) && Peek() != '\n' && Peek() != ',' && Peek() != '(' &&
               Peek() != ')' && Peek() != '"') {
          ++at_;
        }
        if (words > 0) node.text += ' ';
        node.text += text_.substr(start, at_ - start);
      }
      ++words;
      SkipBlanks(inside_call);
    }
    return true;
  }

  bool Call(int depth, QueryNode& node) {
    node.call = true;
    ++at_;  // The parenthesis.
    SkipBlanks(true);
    if (!AtEnd() && Peek() == ')') {
      ++at_;
      return true;
    }
    for (;;) {
      // Parsing an argument adds nodes below that argument alone, so the reference holds until the
      // next emplace_back. An argument may be empty: "f()" has none, but "f(a,)" has two.
      QueryNode& argument = node.arguments.emplace_back();
      if (!Expression(depth + 1, argument)) return false;
      if (AtEnd()) return Fail("QUERY: Missing )");
      if (Peek() == ')') {
        ++at_;
        return true;
      }
      if (Peek() != ',') return Fail(Unexpected());
      ++at_;
    }
  }

  std::string Unexpected() const {
    if (AtEnd()) return "QUERY: Unexpected end of query";
    return Format("QUERY: Syntax error at character %d", static_cast<int>(at_) + 1);
  }
  bool Fail(std::string error) {
    if (error_.empty()) error_ = std::move(error);
    return false;
  }
  ParsedQuery Failed(std::string error = {}) {
    if (!error.empty()) Fail(std::move(error));
    return {{}, error_};
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

ParsedQuery ParseQuery(std::string_view text) { return Parser(text).Script(); }

ParsedQuery ParseQueryExpression(std::string_view text) { return Parser(text).Alone(); }
