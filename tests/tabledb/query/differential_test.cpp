// Random queries of the language against the same queries in SQL, on the same random tables.

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <random>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "query_fixtures.h"
#include "tabledb/query/run_query.h"

namespace {

// The type of a column as the generator foresees it. It decides which literals, aggregates and
// join partners are allowed; whole numbers and doubles may be mixed with each other, but not with
// texts.
enum class Kind { kInteger, kDouble, kText };

// The name serves the query language alone, since the SQL refers to a column by its position.
// After a join or a repeated selection, several columns can have the same name.
struct Column {
  std::string name;
  Kind kind;
};

// One query in both languages. The SQL gives the columns c0, c1, ... and `o`, the order of the
// rows.
struct Query {
  std::string text;
  std::string sql;
  // Entry i describes the SQL column ci. A step that adds, drops or moves columns must change this
  // list and the SQL alike, or later steps refer to the wrong column.
  std::vector<Column> columns;
};

// The list has an empty text, one with a blank, and pairs that differ only in case, so exact and
// case-folding comparisons give different results. None contains a quote or a comma, so they can
// be put into either language without escaping.
const char* const kTexts[] = {"", "a", "b", "A", "ab", "B", "ba", "a b"};

// Builds a random query by recursion: Make picks a step, the step asks Make for a smaller query
// and wraps both its text and its SQL. All choices draw from random_ in turn, so adding or moving
// a draw changes the query that a seed leads to.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Gives 0 to n - 1 and needs n of at least 1, so callers check that a list is not empty before
  // picking from it.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }

  std::string Literal(Kind kind) {
    switch (kind) {
      case Kind::kInteger: return std::to_string(Below(7) - 3);
      // Gives -2 to 2 in steps of a quarter. Quarters are exact in binary and fit in two decimals,
      // so equality tests and sums cannot differ through rounding of the input. Whole numbers run
      // from -3 to 3; the small ranges make matches and duplicates frequent.
      case Kind::kDouble: return FormatDoubleShort((Below(17) - 8) * 0.25);
      case Kind::kText: return kTexts[Below(std::size(kTexts))];
    }
    return {};
  }
  std::string SqlLiteral(Kind kind, const std::string& literal) {
    return kind == Kind::kText ? "'" + literal + "'" : literal;
  }
  std::string QueryLiteral(Kind kind, const std::string& literal) {
    // A text with a blank or none at all stands in quotes; the translator gives it back.
    if (kind == Kind::kText && (literal.empty() || literal.find(' ') != std::string::npos)) {
      return "\"" + literal + "\"";
    }
    return literal;
  }

  // The position that a name finds: the first field of that name.
  static int Found(const Query& query, int column) {
    // Joining t1 with the second table gives both "a" and "A". A query that says A gets the column
    // a at position 0, so the SQL must use c0 as well.
    for (int i = 0; i < column; ++i) {
      if (EqualsIgnoringCase(query.columns[i].name, query.columns[column].name)) return i;
    }
    return column;
  }
  int AnyColumn(const Query& query) { return Found(query, Below(std::ssize(query.columns))); }
  // Lists the columns of one sort, numbers or texts, that can be reached by name; a later column
  // hidden by an earlier namesake is left out. The list may be empty.
  std::vector<int> ColumnsOf(const Query& query, bool numeric) {
    std::vector<int> found;
    for (int i = 0; i < std::ssize(query.columns); ++i) {
      if (Found(query, i) == i && (query.columns[i].kind != Kind::kText) == numeric) {
        found.push_back(i);
      }
    }
    return found;
  }

  // Each entry ends in a comma, so the caller must append another column, normally the order `o`.
  // With the prefix "l." the first entry is "l.c0 AS c0, ".
  static std::string Columns(const Query& query, const std::string& prefix = "") {
    std::string list;
    for (int i = 0; i < std::ssize(query.columns); ++i) {
      list += Format("%sc%d AS c%d, ", prefix, i, i);
    }
    return list;
  }

  // The two ways to name a table are both used: "t1" goes through the parameters of the test,
  // "Query(1)" picks the second table passed to RunQuery. The rowid follows insertion, which is
  // the order of our rows.
  Query Base() {
    if (OneIn(2)) {
      return {
          "t1",
          "SELECT c0, c1, c2, c3, rowid AS o FROM t1",
          {{"a", Kind::kInteger}, {"b", Kind::kDouble}, {"c", Kind::kText}, {"d", Kind::kInteger}}};
    }
    return {"Query(1)",
            "SELECT c0, c1, c2, rowid AS o FROM t2",
            {{"A", Kind::kInteger}, {"e", Kind::kText}, {"f", Kind::kInteger}}};
  }

  Query Make(int depth) {
    // Depth bounds the recursion, and one in five stops early, so queries of different sizes
    // occur. Below, 9 falls to the default, which makes Filter twice as likely as any other step.
    if (depth == 0 || OneIn(5)) return Base();
    switch (Below(10)) {
      case 0: return Filter(depth);
      case 1: return In(depth);
      case 2: return Select(depth);
      case 3: return Sort(depth);
      case 4: return Group(depth);
      case 5: return Join(depth);
      case 6: return Union(depth);
      case 7: return First(depth);
      case 8: return Rpn(depth);
      default: return Filter(depth);
    }
  }

  Query Filter(int depth) {
    Query q = Make(depth - 1);
    const int column = AnyColumn(q);
    const Kind kind = q.columns[column].kind;
    static const char* const kOperators[] = {"=", "<>", "<", "<=", ">", ">="};
    const std::string op = kOperators[Below(6)];
    const std::string literal = Literal(kind);
    return {Format("Filter(%s, %s, %s, %s)", q.text, q.columns[column].name, op,
                   QueryLiteral(kind, literal)),
            Format("SELECT * FROM (%s) WHERE c%d %s %s", q.sql, column, op == "=" ? "==" : op,
                   SqlLiteral(kind, literal)),
            q.columns};
  }

  Query In(int depth) {
    Query q = Make(depth - 1);
    Query other = Make(depth - 1);
    const int column = AnyColumn(q);
    const bool numeric = q.columns[column].kind != Kind::kText;
    const std::vector<int> candidates = ColumnsOf(other, numeric);
    // Without a column of a matching sort the step is dropped and q is returned as it is, in both
    // languages.
    if (candidates.empty()) return q;
    const int other_column = candidates[Below(std::ssize(candidates))];
    const bool negated = OneIn(2);
    // NOT IN would reject every row if the inner query gave a NULL. The other steps replace NULLs
    // with zero or an empty text, which keeps this comparison meaningful.
    return {Format("Filter(%s, %s, %s, %s, %s)", q.text, q.columns[column].name,
                   negated ? "NOT IN" : "IN", other.text, other.columns[other_column].name),
            Format("SELECT * FROM (%s) WHERE c%d %s (SELECT c%d FROM (%s))", q.sql, column,
                   negated ? "NOT IN" : "IN", other_column, other.sql),
            q.columns};
  }

  Query Select(int depth) {
    const Query q = Make(depth - 1);
    Query result{"Select(" + q.text, "SELECT ", {}};
    const int count = 1 + Below(3);
    for (int i = 0; i < count; ++i) {
      const int column = AnyColumn(q);
      result.text += ", " + q.columns[column].name;
      // The chosen columns are renumbered from c0. Selecting c and then a from t1 gives "c2 AS c0,
      // c0 AS c1", and the same column may be chosen twice.
      result.sql += Format("c%d AS c%d, ", column, i);
      result.columns.push_back(q.columns[column]);
    }
    result.text += ")";
    result.sql += "o FROM (" + q.sql + ")";
    return result;
  }

  Query Sort(int depth) {
    const Query q = Make(depth - 1);
    std::string text = "Sort(" + q.text;
    std::string order;
    const int count = 1 + Below(2);
    for (int i = 0; i < count; ++i) {
      const int column = AnyColumn(q);
      const bool ascending = OneIn(2);
      text += Format(", %s, %s", q.columns[column].name, ascending ? "asc" : "DESC");
      // Texts sort by the collation registered in SetUp, which treats "a" and "A" alike. The old
      // `o` follows as the last key, so equal rows stay in their previous order: our sort is
      // expected to be stable.
      order += Format("c%d%s %s, ", column,
                      q.columns[column].kind == Kind::kText ? " COLLATE folded" : "",
                      ascending ? "ASC" : "DESC");
    }
    return {text + ")",
            Format("SELECT %sROW_NUMBER() OVER (ORDER BY %so) AS o FROM (%s)", Columns(q), order,
                   q.sql),
            q.columns};
  }

  Query Group(int depth) {
    const Query q = Make(depth - 1);
    Query result{"Group(" + q.text, "SELECT ", {}};
    std::vector<std::string> grouped;
    for (int i = 0; i < std::ssize(q.columns); ++i) {
      const Column& column = q.columns[i];
      const bool numeric = column.kind != Kind::kText;
      const std::string zero = numeric ? "0" : "''";
      // Each field gets one word, matched by position, so hidden namesakes need no care here.
      // Texts draw from the first four choices only, because they cannot be summed or averaged.
      switch (Below(numeric ? 7 : 4)) {
        case 0:
          result.text += ", GROUP";
          result.sql += Format("c%d AS c%d, ", i, i);
          grouped.push_back(Format("c%d", i));
          result.columns.push_back(column);
          break;
        case 1:
          result.text += ", COUNT";
          result.sql += Format("COUNT(*) AS c%d, ", i);
          result.columns.push_back({column.name, Kind::kInteger});
          break;
        case 2:
          result.text += ", MIN";
          // With no GROUP word and no rows, SQL still gives one row, with NULL for the aggregate.
          // COALESCE turns that into 0 or an empty text, the value expected of our table.
          result.sql += Format("COALESCE(MIN(c%d), %s) AS c%d, ", i, zero, i);
          result.columns.push_back(column);
          break;
        case 3:
          result.text += ", MAX";
          result.sql += Format("COALESCE(MAX(c%d), %s) AS c%d, ", i, zero, i);
          result.columns.push_back(column);
          break;
        case 4:
          result.text += ", SUB";
          // SUB is the negated sum: 1 and 2 give -3.
          result.sql += Format("-COALESCE(SUM(c%d), 0) AS c%d, ", i, i);
          result.columns.push_back(column);
          break;
        case 5:
          result.text += ", AVERAGE";
          result.sql += Format("COALESCE(AVG(c%d), 0) AS c%d, ", i, i);
          // An average is a double even over whole numbers, as 1 and 2 give 1.5.
          result.columns.push_back({column.name, Kind::kDouble});
          break;
        default:
          result.text += ", SUM";
          result.sql += Format("COALESCE(SUM(c%d), 0) AS c%d, ", i, i);
          result.columns.push_back(column);
          break;
      }
    }
    result.text += ")";
    // The qualifier reaches the text function; without it the name would mean the Join step of
    // this class.
    const std::string keys = ::Join(grouped, ", ");
    // The numbering runs over the finished groups, so `o` follows the order of their keys. Without
    // keys there is a single row and the constant 1 serves as the order.
    result.sql += Format("ROW_NUMBER() OVER (ORDER BY %s) AS o FROM (%s)",
                         grouped.empty() ? std::string("1") : keys, q.sql);
    if (!grouped.empty()) result.sql += " GROUP BY " + keys;
    return result;
  }

  Query Join(int depth) {
    const Query left = Make(depth - 1);
    const Query right = Make(depth - 1);
    const int column = AnyColumn(left);
    const std::vector<int> candidates = ColumnsOf(right, left.columns[column].kind != Kind::kText);
    if (candidates.empty()) return left;
    const int right_column = candidates[Below(std::ssize(candidates))];
    const bool outer = OneIn(2);
    Query result{Format("%s(%s, %s, %s, %s)", outer ? "LeftJoin" : "InnerJoin", left.text,
                        right.text, left.columns[column].name, right.columns[right_column].name),
                 "SELECT " + Columns(left, "l."), left.columns};
    const int start = std::ssize(left.columns);
    for (int i = 0; i < std::ssize(right.columns); ++i) {
      const std::string zero = right.columns[i].kind == Kind::kText ? "''" : "0";
      // A left row without a partner gets NULLs from an outer join, shown as 0 or an empty text.
      // Numbering continues after the left columns: with four of them, the right c0 becomes c4.
      result.sql += Format("COALESCE(r.c%d, %s) AS c%d, ", i, zero, start + i);
      result.columns.push_back(right.columns[i]);
    }
    // The rows follow the left table, and for one left row its partners come in the order of the
    // right table.
    result.sql += Format(
        "ROW_NUMBER() OVER (ORDER BY l.o, r.o) AS o FROM (%s) l %s JOIN (%s) r ON l.c%d = r.c%d",
        left.sql, outer ? "LEFT" : "", right.sql, column, right_column);
    return result;
  }

  Query Union(int depth) {
    const Query q = Make(depth - 1);
    // The same table, filtered, so that the two have the same fields.
    const int column = AnyColumn(q);
    const Kind kind = q.columns[column].kind;
    const std::string literal = Literal(kind);
    // `part` puts all rows of the first table before those of the second, whose own `o` values
    // overlap with them. UNION ALL keeps duplicates, so a row that passes the filter appears
    // twice. Columns(q) leaves `part` out of the result.
    return {Format("Union(%s, Filter(%s, %s, >=, %s))", q.text, q.text, q.columns[column].name,
                   QueryLiteral(kind, literal)),
            Format("SELECT %sROW_NUMBER() OVER (ORDER BY part, o) AS o FROM (SELECT *, 0 AS part "
                   "FROM (%s) UNION ALL SELECT *, 1 AS part FROM (%s) WHERE c%d >= %s)",
                   Columns(q), q.sql, q.sql, column, SqlLiteral(kind, literal)),
            q.columns};
  }

  Query First(int depth) {
    const Query q = Make(depth - 1);
    // The count runs from 0 to 5, so it can ask for no rows or for more than there are. The SQL
    // sorts before its LIMIT, since it could otherwise pick any rows.
    const int count = Below(6);
    return {Format("First(%s, %d)", q.text, count),
            Format("SELECT * FROM (%s) ORDER BY o LIMIT %d", q.sql, count), q.columns};
  }

  Query Rpn(int depth) {
    Query q = Make(depth - 1);
    const std::vector<int> numbers = ColumnsOf(q, true);
    if (numbers.empty()) return q;
    // Builds the words and the SQL expression together, keeping the type of each operand.
    struct Operand {
      std::string sql;
      // Tells whether the value is still a whole number, which decides the type of the finished
      // column.
      bool whole;
    };
    std::vector<Operand> stack;
    std::string words;
    const auto push = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        if (OneIn(3)) {
          const int constant = Below(5) - 2;
          words += Format(", %d", constant);
          // The brackets keep a minus sign apart from another: negating -2 gives "(-(-2))",
          // whereas "--" would start an SQL comment.
          stack.push_back({Format("(%d)", constant), true});
        } else {
          const int column = numbers[Below(std::ssize(numbers))];
          words += ", " + q.columns[column].name;
          stack.push_back({Format("c%d", column), q.columns[column].kind == Kind::kInteger});
        }
      }
    };
    // From here on the stack holds one operand between operations. NEG and ABS replace it; the
    // others push a second one and reduce the two to one. At the end stack[0] is therefore the
    // whole expression.
    push(1);
    const int operations = 1 + Below(3);
    for (int i = 0; i < operations; ++i) {
      const int choice = Below(6);
      if (choice >= 4) {
        const Operand a = stack.back();
        stack.pop_back();
        words += choice == 4 ? ", NEG" : ", ABS";
        stack.push_back({Format(choice == 4 ? "(-%s)" : "ABS(%s)", a.sql), a.whole});
        continue;
      }
      push(1);
      // The operand pushed last is the right one, so "a, b, SUB" means a - b.
      const Operand b = stack.back();
      stack.pop_back();
      const Operand a = stack.back();
      stack.pop_back();
      static const char* const kWords[] = {"ADD", "SUB", "MUL", "DIV"};
      static const char* const kSql[] = {"+", "-", "*", "/"};
      words += Format(", %s", kWords[choice]);
      if (choice == 3) {
        // Dividing by zero is expected to give 0, where SQL would give NULL. The cast avoids SQL's
        // division of whole numbers: 3 / 2 must give 1.5, so the result is never marked whole.
        stack.push_back({Format("(CASE WHEN %s = 0 THEN 0.0 ELSE CAST(%s AS REAL) / %s END)", b.sql,
                                a.sql, b.sql),
                         false});
      } else {
        stack.push_back({Format("(%s %s %s)", a.sql, kSql[choice], b.sql), a.whole && b.whole});
      }
    }
    q.text = Format("AddRPNField(%s, computed%s)", q.text, words);
    q.sql = Format("SELECT %s%s AS c%d, o FROM (%s)", Columns(q), stack[0].sql,
                   static_cast<int>(q.columns.size()), q.sql);
    // A second such step adds another field called "computed", and the name then finds the earlier
    // one.
    q.columns.push_back({"computed", stack[0].whole ? Kind::kInteger : Kind::kDouble});
    return q;
  }

  std::mt19937 random_;
};

// Keeps the same two tables twice, in an SQLite database in memory and in t1_ and t2_. Fill
// replaces both sets, and SqlRows turns an SQL result into texts that can be compared with
// RowTexts.
class Differential : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    // The collation calls CompareTextFolded, so the SQL sort uses our own folding rules; SQLite's
    // built-in NOCASE folds only ASCII letters.
    sqlite3_create_collation(db_, "folded", SQLITE_UTF8, nullptr,
                             [](void*, int a_size, const void* a, int b_size, const void* b) {
                               return CompareTextFolded(
                                   std::string_view(static_cast<const char*>(a), a_size),
                                   std::string_view(static_cast<const char*>(b), b_size));
                             });
  }
  void TearDown() override { sqlite3_close(db_); }

  void Execute(const std::string& sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "") << "\n"
        << sql;
  }

  // Random rows, the same in both.
  void Fill(Generator& generator) {
    // The database lives through all seeds of the test, so the tables of the previous one must go
    // first.
    Execute(
        "DROP TABLE IF EXISTS t1; DROP TABLE IF EXISTS t2;"
        "CREATE TABLE t1 (c0 INTEGER, c1 REAL, c2 TEXT, c3 INTEGER);"
        "CREATE TABLE t2 (c0 INTEGER, c1 TEXT, c2 INTEGER);");
    t1_ =
        tabela({{"a", field::N(2)}, {"b", field::N(3, 2)}, {"c", field::C(3)}, {"d", field::N(2)}});
    t2_ = tabela({{"A", field::N(2)}, {"e", field::C(3)}, {"f", field::N(2)}});
    // Between 0 and 11 rows, so empty tables are tried too. One set of literals fills both sides,
    // and the rows go in together to keep their order the same.
    for (int i = generator.Below(12); i > 0; --i) {
      const std::string a = generator.Literal(Kind::kInteger);
      const std::string b = generator.Literal(Kind::kDouble);
      const std::string c = generator.Literal(Kind::kText);
      const std::string d = generator.Literal(Kind::kInteger);
      Execute(Format("INSERT INTO t1 VALUES (%s, %s, '%s', %s)", a, b, c, d));
      Record record = t1_.NewRecord();
      record.SetText(0, a);
      record.SetText(1, b);
      record.SetText(2, c);
      record.SetText(3, d);
      t1_.Append(record);
    }
    for (int i = generator.Below(8); i > 0; --i) {
      const std::string a = generator.Literal(Kind::kInteger);
      const std::string e = generator.Literal(Kind::kText);
      const std::string f = generator.Literal(Kind::kInteger);
      Execute(Format("INSERT INTO t2 VALUES (%s, '%s', %s)", a, e, f));
      Record record = t2_.NewRecord();
      record.SetText(0, a);
      record.SetText(1, e);
      record.SetText(2, f);
      t2_.Append(record);
    }
  }

  // The rows of the SQL in their order, each field as the text our tables give it.
  Texts SqlRows(const Query& query, const tabela& ours) {
    sqlite3_stmt* statement = nullptr;
    // Subqueries promise no order in SQL, so the final sort by `o` is what makes the comparison
    // row by row possible.
    const std::string sql = "SELECT * FROM (" + query.sql + ") ORDER BY o";
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_) << "\n"
        << sql;
    Texts rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      for (int i = 0; i < ours.field_count(); ++i) {
        // The type comes from our result, not from the generator. `o` stands after the last of our
        // fields and is not read.
        switch (ours.schema()->kind(i)) {
          case ValueKind::kInteger:
            row.push_back(std::to_string(sqlite3_column_int64(statement, i)));
            break;
          case ValueKind::kDouble: {
            // As our field holds it, rounded to its decimals; our fields never hold -0.
            const double value = sqlite3_column_double(statement, i);
            Record record(ours.schema());
            record.SetDouble(i, value == 0 ? 0.0 : value);
            row.push_back(record.view().Text(i));
            break;
          }
          case ValueKind::kText:
            // SQLite returns a null pointer for NULL, which a string cannot be built from; the
            // COALESCE calls in Group and Join keep NULLs out.
            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
            break;
        }
      }
    }
    // The statement must be released before TearDown, as sqlite3_close refuses to close a database
    // with open statements.
    sqlite3_finalize(statement);
    return rows;
  }

  sqlite3* db_ = nullptr;
  tabela t1_;
  tabela t2_;
};

TEST_F(Differential, RandomQueriesGiveTheRowsOfSql) {
  Ini parameters;
  // Makes the bare name "t1" in a query stand for the first table passed to RunQuery.
  parameters.SetString("t1", "Query(0)");
  const auto same = [](std::string_view text) { return std::string(text); };
  int compared = 0;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    // One generator fills the tables and then builds the query, so with the same standard library
    // the seed shown in the trace is enough to repeat a failure. The depth is 1 to 4.
    Generator generator(seed);
    Fill(generator);
    const Query query = generator.Make(1 + generator.Below(4));
    SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << query.text << "\n" << query.sql);
    const QueryResult ours = RunQuery(query.text, &parameters, {&t1_, &t2_}, same);
    ASSERT_TRUE(ours.ok()) << ours.error();
    ASSERT_EQ(ours->field_count(), std::ssize(query.columns));
    for (int i = 0; i < ours->field_count(); ++i) {
      // Only text against number is checked.
      EXPECT_EQ(ours->schema()->kind(i) == ValueKind::kText, query.columns[i].kind == Kind::kText);
    }
    ASSERT_EQ(RowTexts(*ours), SqlRows(query, *ours));
    compared += ours->size();
  }
  // The random tables and queries do give rows to compare.
  EXPECT_GT(compared, 3000);
  // A query that succeeds must not leave an error in the queue.
  EXPECT_FALSE(TakeQueuedMessage());
}

}  // namespace
