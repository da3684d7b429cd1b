#pragma once

// "Document Configuration": the layouts of the detail lines of requests and bills.
void ShowDocumentConfiguration();
