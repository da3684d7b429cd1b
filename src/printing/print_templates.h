#pragma once

// The document templates: the header and footer lines that documents print.

// Reads the template file; without one, documents print no template lines.
void LoadPrintTemplateFile();
