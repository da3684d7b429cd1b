#pragma once

#include <string>
#include <utility>

#include "tabledb/tabela.h"

// A table made by a query, or the reason why there is none. The reason has been queued for the
// operator too, as every refusal of the query operations is.
class QueryResult {
 public:
  QueryResult(tabela table) : table_(std::move(table)) {}
  static QueryResult Failure(std::string reason, bool over_limit = false) {
    QueryResult failure{tabela()};
    failure.error_ = std::move(reason);
    failure.over_limit_ = over_limit;
    return failure;
  }

  bool ok() const { return error_.empty(); }
  // Refused for what it would cost or make, not for what it says.
  bool over_limit() const { return over_limit_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

  // A table without fields after a failure.
  const tabela& table() const { return table_; }
  tabela& table() { return table_; }
  const tabela& operator*() const { return table_; }
  const tabela* operator->() const { return &table_; }

 private:
  tabela table_;
  std::string error_;
  bool over_limit_ = false;
};
