#pragma once

// The close of a bill of one line as a terminal sends it to the server: the table's part, paid
// in full by the first payment method, and the table's image after the close.

#include "core/bytes.h"
#include "service/closing/close_message.h"
#include "service/tables/mesa.h"
#include "shop/document_types.h"

struct BillOfOneLine {
  int table = 1;
  int process = 1;
  int employee = 1;
  int product = 1;
  double quantity = 1;
  double price = 1;
  DocPrint print = DocPrint::kNotPrinted;
};

// In the starter site, tables 1 to 20 are the dining room's and the others the terrace's.
inline Bytes CloseOf(const BillOfOneLine& bill) {
  const int area = bill.table <= 20 ? 1 : 2;
  Mesa part;
  part.Reset(bill.table, area, true);
  part.state.open = true;
  part.opening.process = bill.process;
  part.opening.table_id = bill.table;
  part.opening.local = area;
  part.opening.opening_emp = bill.employee;
  part.opening.persons = 2;
  LinhaDetalhe line =
      LinhaDetalhe::CreateForProduct(bill.product, bill.quantity, bill.price, bill.employee);
  line.table = bill.table;
  part.lines.AppendAndRecompute(line);
  part.opening.total = part.lines.TotalValue();

  CloseMessage message{.table_number = bill.table};
  FechoMesa record{.closing_emp = bill.employee,
                   .doc_type = static_cast<int>(DocumentType::kCashSale),
                   .doc_imp = static_cast<int>(bill.print)};
  const PaymentLine payment{.amount = part.total(), .method = 1, .dscr = "Payment"};
  record.SetPayments(std::span(&payment, 1));
  message.parts.push_back({.record = record, .image = *part.Pack()});
  Mesa closed;
  closed.Reset(bill.table, area, true);
  message.final_image = *closed.Pack();
  return EncodeCloseMessage(message);
}
