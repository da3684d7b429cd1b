#pragma once

// The closing and payment record of a table: who closes it, from where, and into which document.

struct FechoMesa {
  int closing_emp = 0;
  int origin = 0;  // The request origin of the terminal or hand-held.
  int device = 0;  // 1 for a radio hand-held.
  int doc_type = 0;
  int doc_imp = 0;  // 1 for an invoice.
};
