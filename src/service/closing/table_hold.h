#pragma once

// A table's lock, held by a screen that changes the table, and released on every way out.

struct Mesa;

// The request origin of this terminal.
int ThisTerminalOrigin();

class TableHold {
 public:
  // Takes the lock, unless the caller holds it already; then the hold leaves it to the caller.
  // Another terminal's hold is shown as "Table being used by another terminal.".
  explicit TableHold(Mesa& table, bool already_locked = false);
  TableHold(const TableHold&) = delete;
  TableHold& operator=(const TableHold&) = delete;
  // Releases with the table stored.
  ~TableHold();

  bool held() const { return held_; }
  // Releases now: `store` writes the table's image for the next holder first.
  void Release(bool store);

 private:
  Mesa& table_;
  bool held_ = false;
  bool owned_ = false;
};
