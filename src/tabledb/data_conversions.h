#pragma once

// Brings over what earlier versions of the program stored in another form. Each runs at start-up,
// and again after an import, and does nothing once its data are in today's form.

// Earlier versions kept the payment methods as parameter rows of type MPAG. Unless the methods
// were imported already, each row becomes a method; the rows are erased in any case. One
// transaction.
[[nodiscard]] bool ConvertPaymentParameters();
