/*
 * Computes a new numeric field from words in reverse Polish notation, in two passes. The first
 * turns the words into Steps and follows, on a stack of flags, whether each value is an integer;
 * this settles errors of form and the new field's type before a row is read. The second runs the
 * steps for each row on a stack of Numbers, where Apply does the arithmetic. Both passes must
 * agree on which results are integers, because the flag chooses the field's type and the Number
 * chooses how the value is stored.
 */
#include <cmath>

#include "core/money.h"
#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

namespace {

constexpr std::string_view kRpn = "ADDRPNFIELD";
constexpr int kWholeDigits = 18;

enum class Word { kField, kConstant, kAdd, kSub, kMul, kDiv, kNeg, kAbs, kRoundMoney };

// One word after it has been read: `field` matters for kField, and `whole`, `integer` and `number`
// for kConstant.
struct Step {
  Word word = Word::kConstant;
  int field = kNoField;
  bool whole = true;  // Of a constant.
  std::int64_t integer = 0;
  double number = 0;
};

// A value on the stack; `whole` says which of the two members counts.
struct Number {
  bool whole = true;
  std::int64_t integer = 0;
  double number = 0;

  double AsDouble() const { return whole ? static_cast<double>(integer) : number; }
};

std::optional<Word> Operation(std::string_view word) {
  static constexpr std::pair<std::string_view, Word> kWords[] = {{"ADD", Word::kAdd},
                                                                 {"SUB", Word::kSub},
                                                                 {"MUL", Word::kMul},
                                                                 {"DIV", Word::kDiv},
                                                                 {"NEG", Word::kNeg},
                                                                 {"ABS", Word::kAbs},
                                                                 {"ROUNDMONEY", Word::kRoundMoney}};
  for (const auto& [name, operation] : kWords) {
    if (EqualsIgnoringCase(word, name)) return operation;
  }
  return std::nullopt;
}

int Operands(Word word) {
  switch (word) {
    case Word::kField:
    case Word::kConstant: return 0;
    case Word::kNeg:
    case Word::kAbs:
    case Word::kRoundMoney: return 1;
    default: return 2;
  }
}

// False when an integer does not fit.
bool Apply(Word word, std::vector<Number>& stack) {
  // The first operand's place takes the result. With two operands `b` is copied and popped, which
  // leaves `a` valid: 10 and 4 under SUB give 6. The stack must hold the operands already, which
  // the first pass of AddRPNField has made certain.
  Number& a = stack[stack.size() - Operands(word)];
  if (Operands(word) == 1) {
    switch (word) {
      case Word::kNeg:
        // The lowest 64-bit integer has no positive counterpart, so negating it counts as an
        // overflow; ABS has the same case.
        if (a.whole) return !__builtin_sub_overflow(std::int64_t{0}, a.integer, &a.integer);
        a.number = a.number == 0 ? 0 : -a.number;  // Never "-0".
        return true;
      case Word::kAbs:
        if (a.whole) return a.integer >= 0 || !__builtin_sub_overflow(0, a.integer, &a.integer);
        a.number = std::fabs(a.number);
        return true;
      default: a = {false, 0, RoundMoneyAmount(a.AsDouble())}; return true;
    }
  }
  const Number b = stack.back();
  stack.pop_back();
  // Two integers stay exact and report an overflow. DIV goes on to doubles even for 6 / 2, which
  // gives 3.0, not a whole Number.
  if (word != Word::kDiv && a.whole && b.whole) {
    switch (word) {
      case Word::kAdd: return !__builtin_add_overflow(a.integer, b.integer, &a.integer);
      case Word::kSub: return !__builtin_sub_overflow(a.integer, b.integer, &a.integer);
      default: return !__builtin_mul_overflow(a.integer, b.integer, &a.integer);
    }
  }
  const double x = a.AsDouble();
  const double y = b.AsDouble();
  double value = 0;
  switch (word) {
    case Word::kAdd: value = x + y; break;
    case Word::kSub: value = x - y; break;
    case Word::kMul: value = x * y; break;
    default: value = y == 0 ? 0 : x / y; break;  // A share of nothing reads 0.
  }
  a = {false, 0, value};
  // A double that grows too large becomes infinite, and is refused as an integer overflow is.
  return std::isfinite(value);
}

}  // namespace

QueryResult AddRPNField(const tabela& table, std::string_view name, std::string_view words) {
  return AddRPNField(table, name, SplitQueryList(words));
}

QueryResult AddRPNField(const tabela& table, std::string_view name,
                        std::span<const std::string> words) {
  const std::string field_name = StrTrim(name);
  if (field_name.empty()) return RefuseQuery("%s: empty field name", kRpn);
  // A table of 511 fields can still take the new one, which makes 512.
  if (table.field_count() >= kQueryLimits.fields) return RefuseQuery("%s: too many fields", kRpn);

  // Read the words once, checking that each finds its operands and that one number is left.
  std::vector<Step> steps;
  std::vector<bool> whole;  // What the stack will hold.
  for (const std::string& text : words) {
    Step step;
    // Operations are tried first, then fields, then numbers. A field named "add" is therefore out
    // of reach, and a field named "5" hides the constant.
    if (const auto operation = Operation(text)) {
      step.word = *operation;
      const int operands = Operands(step.word);
      if (std::ssize(whole) < operands) return RefuseQuery("%s: Invalid expression", kRpn);
      // The same rule as in Apply: a result is whole when its operands are, except after DIV and
      // ROUNDMONEY. With an integer quantity and a decimal price, "quantity,price,MUL,NEG" leaves
      // the flags 1, then 1 0, then 0, then 0, so the new field has decimals.
      bool result = whole.back() && step.word != Word::kRoundMoney && step.word != Word::kDiv;
      if (operands == 2) result = result && whole[whole.size() - 2];
      whole.resize(whole.size() - operands);
      whole.push_back(result);
    } else if (const int field = table.FieldIndex(text); field != kNoField) {
      if (table.schema()->kind(field) == ValueKind::kText) {
        return RefuseQuery("%s: %s is not a number", kRpn, text);
      }
      step.word = Word::kField;
      step.field = field;
      whole.push_back(table.schema()->kind(field) == ValueKind::kInteger);
    } else if (const auto integer = ParseQueryInteger(text)) {
      step.integer = *integer;
      whole.push_back(true);
    } else if (const auto number = ParseQueryNumber(text)) {
      step.whole = false;
      step.number = *number;
      whole.push_back(false);
    } else {
      return RefuseQuery("%s: Invalid field name %s", kRpn, text);
    }
    steps.push_back(step);
  }
  // Refuses an empty list of words as well as values left over, so that stack[0] below exists and
  // is the result.
  if (whole.size() != 1) return RefuseQuery("%s: Invalid expression", kRpn);

  std::vector<FieldDef> fields = table.fields();
  fields.push_back({field_name, whole[0] ? field::N(kWholeDigits) : field::N(12, 6)});
  ResultBuilder result(std::move(fields));
  // One record serves for all the rows; each of its fields is written again every time, so nothing
  // carries over from the row before.
  Record record = result.NewRecord();
  const int added = table.field_count();
  const RowStore& rows = table.rows();
  std::vector<Number> stack;
  for (int index = 0; index < rows.size(); ++index) {
    const RowView row = rows[index];
    stack.clear();
    // With quantity 3 and price 2.5, "quantity,price,MUL,NEG" makes the stack 3, then 3 2.5, then
    // 7.5, then -7.5.
    for (const Step& step : steps) {
      switch (step.word) {
        case Word::kField:
          if (row.schema().kind(step.field) == ValueKind::kInteger) {
            stack.push_back({true, row.Int(step.field), 0});
          } else {
            stack.push_back({false, 0, row.Double(step.field)});
          }
          break;
        case Word::kConstant: stack.push_back({step.whole, step.integer, step.number}); break;
        default:
          // Whether a value fits shows only with the row's own numbers, so a single row can refuse
          // the whole operation.
          if (!Apply(step.word, stack)) return RefuseQuery("%s: value too large", kRpn);
      }
    }
    for (int field = 0; field < added; ++field) record.CopyField(field, row, field);
    if (stack[0].whole)
      record.SetInt(added, stack[0].integer);
    else
      record.SetDouble(added, stack[0].number == 0 ? 0.0 : stack[0].number);  // Never "-0".
    if (!result.Add(record)) break;
  }
  return result.Finish(kRpn);
}
