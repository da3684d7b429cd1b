#pragma once

// REGISTA_MESA on the server: the close of a table, written as its documents in one transaction.

#include "network/dispatch.h"

void HandleRegistaMesa(const NetMessage& message);

// The character under which the document archive keeps a document type: "V" for a sale, "F" for an
// invoice, "R" for a refund, "M" for a manual invoice; 0 for the type 18 credit note.
char ArchiveKindOfType(int doc_type);
