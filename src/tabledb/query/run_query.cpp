/*
 * Evaluates queries by walking their parsed nodes. Script runs the statements in order and yields
 * the last one's table. Table turns a node into a table and Word turns one into a piece of text,
 * both replacing parameters first; Call evaluates its arguments through these two and passes them
 * to the operations. `depth` grows with each nested call, parameter and stored query and bounds
 * the recursion, while `allowance_`, counted up by Step and Charge, bounds the total work. The
 * first refusal ends the run. RunQuery makes a new QueryRun each time, so bound names and parsed
 * texts last for one query.
 */
#include "tabledb/query/run_query.h"

#include <algorithm>
#include <map>

#include "core/clock.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/open_tables.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/query_parser.h"
#include "tabledb/query/result_builder.h"
#include "tabledb/query/stored_queries.h"

namespace {

// A word or a text, after the parameters have been put in.
struct Scalar {
  std::string text;
  // Kept beside the text because Filter accepts an operator only as a bare word.
  bool quoted = false;
};

class QueryRun {
 public:
  QueryRun(const Ini* parameters, const QueryInputs& inputs, const QueryTranslator& translator,
           QueryAllowance* shared)
      : parameters_(parameters),
        inputs_(inputs),
        translator_(translator),
        allowance_(shared != nullptr ? *shared : own_allowance_) {}

  // A name is bound after its expression has been evaluated, so "a = Sort(a, code, asc)" reads the
  // earlier `a` and then replaces it. Stored queries run through here too and see none of their
  // caller's names, which are put back at the end even after a failure.
  QueryResult Script(const ParsedQuery& parsed, int depth) {
    if (!parsed.error.empty()) return RefuseQuery(parsed.error);
    // Names bound here are this script's own.
    std::map<std::string, tabela> outer = std::exchange(bound_, {});
    QueryResult result{tabela()};
    for (const QueryStatement& statement : parsed.statements) {
      result = Table(statement.expression, depth);
      if (!result) break;
      if (!statement.name.empty()) bound_[ToLower(statement.name)] = result.table();
    }
    bound_ = std::move(outer);
    return result;
  }

 private:
  using Arguments = std::vector<QueryNode>;

  // The parameter's value, read as an expression, when the node is a word that is a parameter.
  // Each is read once, however often it is named.
  const ParsedQuery* Parameter(const QueryNode& node) {
    if (node.call || node.quoted || !parameters_ || node.text.empty() ||
        !parameters_->Exists(node.text)) {
      return nullptr;
    }
    // A std::map leaves its entries in place when others are added, so the pointer returned stays
    // valid while nested parameters are read.
    auto [found, added] = parameter_values_.try_emplace(ToLower(node.text));
    if (added) found->second = ParseQueryExpression(parameters_->GetString(node.text));
    return &found->second;
  }

  // Null when no query has the name. A text that does not parse is kept together with its error,
  // which Script then refuses. As with the parameters, the entry stays in place while Script walks
  // it and nested queries add more.
  const ParsedQuery* StoredQuery(const std::string& name) {
    if (const auto found = stored_queries_.find(name); found != stored_queries_.end()) {
      return &found->second;
    }
    const auto text = FindStoredQuery(name);
    if (!text) return nullptr;
    return &stored_queries_.emplace(name, ParseQuery(*text)).first->second;
  }

  // Every table and word that the query reads counts, so that no nest of parameters can make it
  // run for ever on tables without rows.
  bool Step() {
    // The depth limit alone does not hold back width: if p1 is "Union(p2, p2)", p2 is "Union(p3,
    // p3)" and so on, the twentieth doubling already asks for 1'048'576 tables at a depth of about
    // 40.
    return ++allowance_.steps <= kQueryLimits.steps && MillisecondClock() <= allowance_.deadline_ms;
  }

  // A bare word is looked up as a parameter, then as a name bound in this script, then as an open
  // table and last as a stored query; an earlier kind hides a later one.
  QueryResult Table(const QueryNode& node, int depth) {
    if (depth > kQueryLimits.depth) return RefuseQuery("QUERY: query nested too deeply");
    if (!Step()) return RefuseOverLimit("QUERY: query too large");
    if (const ParsedQuery* parameter = Parameter(node)) {
      if (!parameter->error.empty()) return RefuseQuery(parameter->error);
      // An expression that was read without an error has one statement, so the index is valid. The
      // added depth ends a parameter whose value names itself.
      return Table(parameter->statements[0].expression, depth + 1);
    }
    if (node.call) return Call(node, depth);
    if (node.quoted) return RefuseQuery("QUERY: A text is not a table: %s", node.text);

    const std::string name = ToLower(node.text);
    if (const auto found = bound_.find(name); found != bound_.end()) return found->second;
    // What holds PINs, passwords and keys is blank, so that no query can show or test it.
    if (const tabela* stored = FindOpenTable(node.text)) return stored->WithoutSecrets();
    // A stored query that names itself, directly or through others, comes back here at a greater
    // depth until the limit refuses it.
    if (const ParsedQuery* query = StoredQuery(name)) return Script(*query, depth + 1);
    return RefuseQuery("QUERY: Unknown table %s", node.text);
  }

  // Returns nothing exactly when it has set `refusal`, which is why callers may dereference the
  // refusal after an empty answer.
  std::optional<Scalar> Word(const QueryNode& node, int depth,
                             std::optional<QueryResult>& refusal) {
    if (depth > kQueryLimits.depth) {
      refusal = RefuseQuery("QUERY: query nested too deeply");
      return std::nullopt;
    }
    if (!Step()) {
      refusal = RefuseOverLimit("QUERY: query too large");
      return std::nullopt;
    }
    if (const ParsedQuery* parameter = Parameter(node)) {
      if (!parameter->error.empty()) {
        refusal = RefuseQuery(parameter->error);
        return std::nullopt;
      }
      // Whether the word counts as quoted is decided by the parameter's value, not by the place
      // that names it.
      return Word(parameter->statements[0].expression, depth + 1, refusal);
    }
    if (node.call) {
      refusal = RefuseQuery("QUERY: %s( where a word was expected", node.text);
      return std::nullopt;
    }
    // Quoted texts go through the translation, while bare words such as field names and operators
    // pass as they stand.
    if (node.quoted) return Scalar{Translate(node.text), true};
    return Scalar{node.text, false};
  }

  std::string Translate(std::string_view text) const {
    return translator_ ? translator_(text) : TranslateText(text);
  }

  // Reads the arguments from `first` on as words.
  std::optional<std::vector<std::string>> Words(const Arguments& arguments, std::size_t first,
                                                int depth, std::optional<QueryResult>& refusal) {
    std::vector<std::string> words;
    // Stops at the first word that fails. When there are no arguments from `first` on, the list is
    // empty and nothing is refused, so callers that need words check the count themselves.
    for (std::size_t index = first; index < arguments.size(); ++index) {
      const auto word = Word(arguments[index], depth, refusal);
      if (!word) return std::nullopt;
      words.push_back(word->text);
    }
    return words;
  }

  // Counts what an operation read and made against the query's allowance.
  QueryResult Charge(QueryResult result, std::int64_t rows_read) {
    // A failed result passes through uncounted and keeps its own reason.
    if (!result) return result;
    const tabela& table = result.table();
    // Counted after the operation has run, so a refusal here drops a table already made. Reading
    // 30'000 rows to make 10'000 of 200 bytes adds 40'000 rows and 2'000'000 bytes; nothing is
    // given back when an intermediate table goes away.
    allowance_.rows_handled += rows_read + table.size();
    allowance_.bytes_made += static_cast<std::size_t>(table.size()) * table.schema()->record_size();
    if (allowance_.rows_handled > kQueryLimits.rows_handled ||
        allowance_.bytes_made > kQueryLimits.total_bytes ||
        MillisecondClock() > allowance_.deadline_ms) {
      return RefuseOverLimit("QUERY: query too large");
    }
    return result;
  }

  QueryResult Call(const QueryNode& node, int depth) {
    const Arguments& arguments = node.arguments;
    const std::string operation = ToUpper(node.text);
    static constexpr std::string_view kOperations[] = {
        "QUERY",  "FIELD", "UNION", "UNITE", "INNERJOIN",  "LEFTJOIN",    "CAST",     "FILTER",
        "SELECT", "SORT",  "GROUP", "FIRST", "NAMEFIELDS", "ADDRPNFIELD", "ADDRECORD"};
    // Refuses an unknown name before any argument is evaluated. A name added to the list needs a
    // branch of its own below, because whatever matches none of them ends in AddRecords.
    if (std::ranges::find(kOperations, operation) == std::end(kOperations)) {
      return RefuseQuery("QUERY: Unknown operation %s", node.text);
    }
    const auto refuse_count = [&] {
      return RefuseQuery("%s: Invalid number of arguments", operation);
    };

    if (operation == "QUERY") {
      if (arguments.size() != 1) return refuse_count();
      std::optional<QueryResult> refusal;
      const auto word = Word(arguments[0], depth + 1, refusal);
      if (!word) return *refusal;
      const auto number = ParseQueryInteger(word->text);
      // "Query(0)" is the first input. The range is checked before the list is indexed, and a
      // place without a table is refused as well.
      if (!number || *number < 0 || *number >= std::ssize(inputs_) || !inputs_[*number]) {
        return RefuseQuery("QUERY: Invalid query number");
      }
      return tabela(*inputs_[*number]);
    }
    if (operation == "FIELD") {
      if (arguments.size() != 5) return refuse_count();
      std::optional<QueryResult> refusal;
      const auto words = Words(arguments, 0, depth + 1, refusal);
      if (!words) return *refusal;
      const auto key = ParseQueryInteger((*words)[2]);
      const auto width = ParseQueryInteger((*words)[3]);
      const auto decimals = ParseQueryInteger((*words)[4]);
      // The words are name, type, key, width and decimals. The bounds are tested before the casts
      // to int, which could otherwise cut a large number down to a small one.
      if (!key || !width || !decimals || *width < 0 || *width > 1000 || *decimals < 0 ||
          *decimals > 1000) {
        return RefuseQuery("FIELD: Invalid definition of %s", (*words)[0]);
      }
      return MakeFieldTable((*words)[0], (*words)[1], *key != 0, static_cast<int>(*width),
                            static_cast<int>(*decimals));
    }

    if (arguments.empty()) return refuse_count();
    // The other operations all take a table first. `first` has to stay alive as long as `table`,
    // which refers into it.
    QueryResult first = Table(arguments[0], depth + 1);
    if (!first) return first;
    const tabela& table = first.table();
    const std::int64_t read = table.size();

    if (operation == "UNION" || operation == "UNITE") {
      // "Unite(a)" is allowed and gives `a` itself, while a union needs two tables.
      if (arguments.size() < (operation == "UNION" ? 2u : 1u)) return refuse_count();
      // `table` refers to the moved-from result from here on and must not be used in this branch;
      // `read` was taken before.
      QueryResult result = std::move(first);
      for (std::size_t index = 1; index < arguments.size(); ++index) {
        QueryResult next = Table(arguments[index], depth + 1);
        if (!next) return next;
        const std::int64_t both = result->size() + next->size();
        // Tables are combined from left to right and each intermediate result is charged. Unions
        // of 100, 200 and 300 rows count 300 read and 300 made, then 600 and 600, which is 1'800
        // rows in all.
        result = Charge(
            operation == "UNION" ? UnionTables(*result, *next) : UniteTwoTables(*result, *next),
            both);
        if (!result) return result;
      }
      return result;
    }
    if (operation == "INNERJOIN" || operation == "LEFTJOIN") {
      if (arguments.size() != 4) return refuse_count();
      QueryResult right = Table(arguments[1], depth + 1);
      if (!right) return right;
      std::optional<QueryResult> refusal;
      // The field of the left table comes first, then that of the right one: "InnerJoin(orders,
      // employee, opening_emp, code)" pairs opening_emp with code.
      const auto fields = Words(arguments, 2, depth + 1, refusal);
      if (!fields) return *refusal;
      const auto join = operation == "INNERJOIN" ? JoinTablesInner : JoinTablesLeft;
      return Charge(join(table, *right, (*fields)[0], (*fields)[1]), read + right->size());
    }
    if (operation == "CAST") {
      if (arguments.size() != 2) return refuse_count();
      QueryResult model = Table(arguments[1], depth + 1);
      if (!model) return model;
      // The model serves for the types of its fields, so its rows are not counted as read.
      return Charge(CastTable(table, *model), read);
    }
    // Branches off before the arguments are read as words, since the fourth argument of a filter
    // may be a table.
    if (operation == "FILTER") return Filter(table, arguments, depth);

    std::optional<QueryResult> refusal;
    // For the operations that remain, everything after the table is a word.
    const auto words = Words(arguments, 1, depth + 1, refusal);
    if (!words) return *refusal;
    if (operation == "SELECT") {
      if (words->empty()) return refuse_count();
      return Charge(SelectFields(table, *words), read);
    }
    if (operation == "SORT") {
      // Fields and directions come in pairs: "Sort(t, code, asc, name, desc)" has four words and
      // gives two keys, code before name.
      if (words->empty() || words->size() % 2 != 0) return refuse_count();
      std::vector<SortKey> keys;
      for (std::size_t index = 0; index < words->size(); index += 2) {
        const std::string& direction = (*words)[index + 1];
        if (!EqualsIgnoringCase(direction, "asc") && !EqualsIgnoringCase(direction, "desc")) {
          return RefuseQuery("SORT: Invalid direction %s", direction);
        }
        keys.push_back({(*words)[index], EqualsIgnoringCase(direction, "asc")});
      }
      return Charge(SortTable(table, keys), read);
    }
    // The words are joined into one list again, from which GroupTable reads the names of the
    // operations.
    if (operation == "GROUP") return Charge(GroupTable(table, ::Join(*words, ",")), read);
    if (operation == "FIRST") {
      if (words->size() != 1) return refuse_count();
      const auto count = ParseQueryInteger(words->front());
      // A negative count is a valid integer here and goes on to TakeFirstRows as it is.
      if (!count) return RefuseQuery("FIRST: Invalid row count %s", words->front());
      return Charge(TakeFirstRows(table, *count), read);
    }
    if (operation == "NAMEFIELDS") return Charge(NameFields(table, *words), read);
    if (operation == "ADDRPNFIELD") {
      // The new field's name and at least one word to compute it from; the name is cut off before
      // the rest is passed on.
      if (words->size() < 2) return refuse_count();
      return Charge(AddRPNField(table, words->front(), std::span(*words).subspan(1)), read);
    }
    // ADDRECORD is the one name left. Its words may be missing, as no count is tested here.
    return Charge(AddRecords(table, *words), read);
  }

  // The operator decides the shape of the call: IN and NOT IN take another table and its field,
  // five arguments in all, while a comparison takes one value, which makes four. The operator is
  // therefore read before the fourth argument is evaluated as either a table or a word.
  QueryResult Filter(const tabela& table, const Arguments& arguments, int depth) {
    if (arguments.size() != 4 && arguments.size() != 5) {
      return RefuseQuery("FILTER: Invalid number of arguments");
    }
    std::optional<QueryResult> refusal;
    const auto field = Word(arguments[1], depth + 1, refusal);
    if (!field) return *refusal;
    const auto op = Word(arguments[2], depth + 1, refusal);
    if (!op) return *refusal;

    const bool in = !op->quoted && EqualsIgnoringCase(op->text, "IN");
    // The parser joins bare words with a single blank, so "not   in" arrives as "not in" and still
    // matches.
    const bool not_in = !op->quoted && EqualsIgnoringCase(op->text, "NOT IN");
    if (in || not_in) {
      if (arguments.size() != 5) return RefuseQuery("FILTER: Invalid number of arguments");
      QueryResult other = Table(arguments[3], depth + 1);
      if (!other) return other;
      const auto other_field = Word(arguments[4], depth + 1, refusal);
      if (!other_field) return *refusal;
      const std::int64_t read = table.size() + other->size();
      return Charge(in ? FilterTableInTable(table, field->text, *other, other_field->text)
                       : FilterTableNotInTable(table, field->text, *other, other_field->text),
                    read);
    }

    const auto comparison = FilterOperatorFromText(op->text);
    // An operator in quotes is refused even if its text is "=".
    if (!comparison || op->quoted) return RefuseQuery("FILTER: Invalid operator %s", op->text);
    if (arguments.size() != 4) return RefuseQuery("FILTER: Invalid number of arguments");
    const auto value = Word(arguments[3], depth + 1, refusal);
    if (!value) return *refusal;
    // The value stays a text here, because how to read it depends on the type of the field.
    return Charge(FilterTableByText(table, field->text, *comparison, value->text), table.size());
  }

  // Null when the query has no parameters. The inputs and the translator are borrowed in the same
  // way and must outlive the run.
  const Ini* parameters_;
  const QueryInputs& inputs_;
  const QueryTranslator& translator_;
  // The names of the script now running, in lower case; Script swaps the map for each nested one.
  std::map<std::string, tabela> bound_;
  std::map<std::string, ParsedQuery> parameter_values_;  // By lower-cased name.
  std::map<std::string, ParsedQuery> stored_queries_;
  QueryAllowance own_allowance_;
  // Refers to the caller's allowance when there is one, so that several queries can draw on the
  // same budget. A copy would give each of them a full one.
  QueryAllowance& allowance_;
};

}  // namespace

// Spells the call that a query uses for the input at this index: QueryInputName(2) is "Query(2)",
// which Call resolves to inputs_[2].
std::string QueryInputName(int index) { return Format("Query(%d)", index); }

QueryResult RunQuery(std::string_view text, const Ini* parameters, const QueryInputs& inputs,
                     const QueryTranslator& translator, QueryAllowance* shared) {
  // A text that does not parse reaches Script with its error and is refused there, and so is
  // queued like the other refusals.
  return QueryRun(parameters, inputs, translator, shared).Script(ParseQuery(text), 0);
}

std::int64_t RunQueryInt(std::string_view text, std::int64_t missing, const Ini* parameters,
                         const QueryInputs& inputs) {
  const QueryResult result = RunQuery(text, parameters, inputs);
  // These tests come first because FirstValueInt needs a row and a field to read. A refused query
  // also gives `missing`, so the caller cannot tell it from an empty result by the number alone.
  if (!result || result->empty() || result->field_count() == 0) return missing;
  return result->FirstValueInt();
}
