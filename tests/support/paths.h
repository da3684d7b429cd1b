#pragma once

#include <string>

// The root of the checkout, for scripts and assets.
std::string SourceFolder();

// The `gastrel` program of the build that the running test belongs to.
std::string ProgramPath();

// The folder of the tax authority's audit-file schemas that the tests check the audit file
// against, kept in the tests.
std::string AuditFileSchemaFolder();
