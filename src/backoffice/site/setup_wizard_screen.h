#pragma once

// The start-up assistant, which leads through a new site's first configuration: a sample
// catalogue, the employees, the families, the products, and whether it shows again at the next
// start. Each page answers 0 to go forward and 1 to go back.

int SetupWizardStartPage();
int SetupWizardDatabasePage();
int SetupWizardEmployeesPage();
int SetupWizardFamiliesPage();
int SetupWizardProductsPage();
int SetupWizardTerminalPage();

// Runs the pages from the first until one goes back from the first or forward from the last.
// What a page committed stays, whichever way the assistant is left.
void RunSetupWizard();
