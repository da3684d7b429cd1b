#pragma once

// "Employee Request Codes": which employee each of the 91 request-code slots names.
void EmployeeRequestCodesScreen();
