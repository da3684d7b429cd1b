#pragma once

// The documents of the business day: what each closed table became, its lines, payments and
// signature, and the records that go with them. The day close archives most of them.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// One document. In memory and in messages this row is the opening record of a table.
struct DocumentHeaderRow {
  // clang-format off
  TABLE_FIELDS(DocumentHeaderRow,
    (int,         process,      N(9).Key()),
    (DayNumber,   doc_date,     D()),
    (int,         shift,        N(2)),
    (int,         abs_number,   N(9)),  // The session counter when it was written.
    (std::string, opening_hour, C(5)),  // "HH:MM"
    (std::string, closing_hour, C(5)),
    (int,         local,        N(6)),  // The area.
    (int,         table_id,     N(6)),
    (int,         opening_emp,  N(6)),
    (int,         closing_emp,  N(6)),
    (int,         doc_type,     N(2)),
    (int,         doc_number,   N(9)),
    (double,      total,        M(10, 2)),
    (int,         persons,      N(4)),
    (int,         client_code,  N(6)),  // kNoClient when there is none.
    (int,         atr1,         N(2)),
    (int,         atr2,         N(2)),
    (int,         atr3,         N(2)),
    (int,         atr4,         N(2)),
    (bool,        canceled,     L()))
  // clang-format on
};

// The client code of a document, payment or request that names no client.
inline constexpr int kNoClient = 999999;

// One order line of a document, or a cancellation. In memory it is the data of an order line.
struct DetailRow {
  // clang-format off
  TABLE_FIELDS(DetailRow,
    (int,         process,             N(9).Key()),
    (int,         seq_number,          N(5).Key()),
    (int,         operation_type,      N(3)),  // The kind in bits 0-3, a production macro above.
    (int,         abs_number,          N(9)),  // The request number.
    (int,         product_code,        N(6)),
    (int,         request_code,        N(5)),  // The line's order code.
    (std::string, description,         C(13)),
    (double,      qnt,                 N(6, 3)),
    (double,      base_price,          M(7, 4)),
    (double,      discount,            M(7, 4)),  // Per unit.
    (double,      offer,               M(7, 4)),  // Per unit.
    (double,      tax,                 N(3, 2)),  // The rate in percent.
    (std::string, operation_time,      C(5)),
    (int,         employee_code,       N(6)),
    (std::string, relation_time,       C(5)),
    (int,         relation_seq_number, N(6)),
    (int,         source,              N(3)),  // The request's origin.
    (int,         promotion,           N(3)),  // The menu's nesting level, 0 for a plain line.
    (int,         warehouse_code,      N(8)),
    (int,         table,               N(6)))
  // clang-format on
};

// One payment of a document, numbered from 0.
struct FooterRow {
  // clang-format off
  TABLE_FIELDS(FooterRow,
    (int,    process,     N(9).Key()),
    (int,    seq_number,  N(4).Key()),
    (int,    abs_number,  N(9)),  // The session number.
    (double, pay_value,   M(10, 2)),
    (int,    pay_method,  N(2)),
    (int,    client_code, N(6)))
  // clang-format on
};

enum class FiscalDocKind { kInvoice = 1, kWorkingDocument = 2 };

// The fiscal record of a document and its signature.
struct FiscalDocRef {
  // clang-format off
  TABLE_FIELDS(FiscalDocRef,
    (FiscalDocKind, doc_type,        N(1).Key()),
    (int,         number,            N(9).Key()),  // The process, or the working document's number.
    (std::string, invoice_date,      C(16)),  // "yyyy-mm-dd"
    (std::string, system_entry_date, C(24)),  // "yyyy-mm-ddThh:mm:ss"
    (std::string, invoice_type,      C(4)),
    (std::string, invoice_series,    C(6)),   // With "M" in front for a manual document.
    (std::string, invoice_number,    C(10)),
    (std::string, gross_total,       C(16)),
    (std::string, hash,              C(200)),
    (int,         key_version,       N(3)),
    (std::string, manual_series,     C(9)),
    (int,         manual_number,     N(9)))
  // clang-format on

  // `invoice_number` as "%d", at most 10 characters. With the record's builder, which lies above
  // the tables (service/closing/fiscal_doc_ref.h).
  void SetNumber(int value);
};

// A line of a working document (a consultation), where documents are signed.
struct SubdetailRow {
  // clang-format off
  TABLE_FIELDS(SubdetailRow,
    (int,         number,     N(9).Key()),  // The working document's fiscal record.
    (int,         line,       N(4).Key()),
    (double,      quantity,   N(6, 3)),
    (int,         product,    N(6)),
    (double,      total,      M(10, 2)),
    (std::string, short_name, C(20)))
  // clang-format on
};

// Which working documents listed a line of an invoice.
struct SubdocRelationRow {
  // clang-format off
  TABLE_FIELDS(SubdocRelationRow,
    (std::int64_t, process,   N(10).Key()),
    (int,          line,      N(4).Key()),
    (std::int64_t, subnumber, N(10)))
  // clang-format on
};

enum class AuxDocType { kTransfer = 1, kCancellation = 2 };

// A transfer or cancellation of lines, kept for the records.
struct AuxDocHeaderRow {
  // clang-format off
  TABLE_FIELDS(AuxDocHeaderRow,
    (int,         id,            N(9).Key()),
    (int,         shift,         N(2)),
    (int,         source,        N(3)),
    (int,         local_src,     N(6)),
    (int,         table_src_id,  N(6)),
    (int,         local_dest,    N(6)),
    (int,         table_dest_id, N(6)),
    (int,         emp,           N(6)),
    (AuxDocType,  doc_type,      N(1)),
    (std::string, reason,        C(143)),
    (DayNumber,   doc_date,      D()),
    (std::string, hour,          C(5)))
  // clang-format on
};

struct AuxDocLineRow {
  // clang-format off
  TABLE_FIELDS(AuxDocLineRow,
    (int,    doc_id,       N(9).Key()),
    (int,    seq_number,   N(4).Key()),
    (int,    promotion,    N(3)),
    (int,    product_code, N(6)),
    (double, qnt,          N(6, 3)),
    (double, base_price,   M(7, 4)),
    (double, discount,     M(7, 4)),
    (double, offer,        M(7, 4)))
  // clang-format on
};

// What a credit note took back from a line of another document.
struct RefundedQuantityRow {
  // clang-format off
  TABLE_FIELDS(RefundedQuantityRow,
    (int,    process,     N(9).Key()),
    (int,    seq_number,  N(4).Key()),
    (double, qnt,         N(4, 3)),
    (int,    credit_note, N(9).Key()))
  // clang-format on
};

// A business day's serial and sales, for the running grand total.
struct DaySerialRow {
  // clang-format off
  TABLE_FIELDS(DaySerialRow,
    (DayNumber, date,   D().Key()),
    (int,       serial, N(9)),
    (double,    value,  M(10, 4)))
  // clang-format on
};

inline constexpr std::string_view kCancelledStatus = "A";

// The moment a document's status last changed, which its signature does not cover: when it was
// cancelled, for the audit file. A document without a row has kept the status it was made with.
struct DocumentStatusRow {
  // clang-format off
  TABLE_FIELDS(DocumentStatusRow,
    (int,         process,     N(9).Key()),
    (std::string, status,      C(1)),   // "A": cancelled.
    (std::string, status_date, C(24)))  // "yyyy-mm-ddThh:mm:ss"
  // clang-format on
};

extern Table<DocumentHeaderRow> fdocheader;
extern Table<DetailRow> fdocdetail;
extern Table<FooterRow> fdocfooter;
extern Table<FiscalDocRef> fdochash;
extern Table<SubdetailRow> subdetail;
extern Table<SubdocRelationRow> subdocdetail;
extern Table<AuxDocHeaderRow> auxdocheader;
extern Table<AuxDocLineRow> auxdocmov;
extern Table<RefundedQuantityRow> refundedquantity;
extern Table<DaySerialRow> gtrldlyc;
extern Table<DocumentStatusRow> fdocstatus;
