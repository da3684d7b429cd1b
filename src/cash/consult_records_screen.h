#pragma once

// "Consult Registers": the documents of the day, or of an archived day, for the employee.
void ConsultRecordsScreen(int employee_code);

struct Mesa;

// Opens the request screen on the table (another one when it is in use) with the document's lines,
// a credit document's with their sign turned, so that they can be registered again.
void RegisterDocumentAgain(Mesa& context, int table_number);
