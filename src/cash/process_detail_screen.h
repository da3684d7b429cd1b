#pragma once

// "Process Detail": one closed document of the consulted day, its lines and payments, and on the
// business date the correction of its employees or of its single payment's method.

class DailyRecords;
class Lista;
struct DocumentHeaderRow;
class tabela;

// Corrections are offered only on the business date, to an employee with the access options.
void ProcessDetailScreen(int process, const DailyRecords& records, int employee);

// The lists of the window.
void ProcessHeaderLines(Lista& list, const DocumentHeaderRow& header);
void ProcessDetailLines(Lista& list, const DailyRecords& records, int process);
void ProcessPaymentLines(Lista& list, const DailyRecords& records, int process);
