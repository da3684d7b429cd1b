#pragma once

// "Consult Registers": the documents of the day, or of an archived day, for the employee.
void ConsultRecordsScreen(int employee_code);
