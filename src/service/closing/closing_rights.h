#pragma once

// Who may close a table, and where: the one rule that every way to close a table asks, the
// payment screens (the split one and a wallet's too), the payment of a part and the immediate
// payment of the request screen.

struct EmployeeRow;
struct Mesa;

// Whether the employee may close the table here, and pay it on a client's account. Closing needs
// the right to close tables (and to close before the subtotal is printed, until it is), and an
// area and a terminal that do not exclude closing.
struct ClosingRights {
  bool close = false;
  bool client_account = false;
};
ClosingRights ClosingRightsOf(const Mesa& table, const EmployeeRow& employee);

// Areas whose closes are documents of their own kind, and never go on a client's account.
bool IsManualInvoiceArea(const Mesa& table);
bool IsExternalSoftwareArea(const Mesa& table);
