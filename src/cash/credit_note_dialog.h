#pragma once

// "Credit Note": the lines of a sales document that are credited, whole or in part, closed as a
// credit note that refers to it.

class DailyRecords;
struct Mesa;

// `context` holds the loaded document. Nothing happens unless the employee has clocked in and
// the document is an uncancelled sale that may be credited.
void CreditNoteDialog(const Mesa& context, const DailyRecords& records, int employee);
