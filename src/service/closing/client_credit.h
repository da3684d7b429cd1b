#pragma once

// Paying a table on a client's account: the client's credit limit decides, and the employee's
// right to pass it.

struct Mesa;
struct PaymentLine;

// The bill with the client's discounts set against the balance and the limit. When the limit
// would be passed the employee is warned (and refused without the right to pass it) or asked.
// True when accepted: the table then carries the client's discounts, and `line` pays all of it
// from the account, with the client's tax number, or a pseudo number when the client has none but
// a name or an address.
bool CheckClientCredit(Mesa& table, int client_code, int employee_code, PaymentLine& line);

// What passing the limit leaves unpaid: 0 while the bill is within it.
double CreditExceeded(double balance, double limit, double total);
