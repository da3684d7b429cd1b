#pragma once

// What credit notes have credited of each line of a document (`refundedquantity`), so that no
// line is credited for more than it sold.

#include <vector>

#include "tabledb/dictionary/documents.h"

class ListaDetalhe;
struct LineData;
struct Mesa;

// True when a credit note credited any line of the context's document.
bool DocumentHasCreditedQuantities(const Mesa& context);
// Lowers the line's quantity by what credit notes credited of its document line.
void SubtractCreditedQuantity(LineData& line);
// What is left to credit of a document: each line less its credited quantity, a line or add-on
// that is credited whole taken out.
void RemoveCreditedQuantities(ListaDetalhe& lines);
// Records, in the edit of refundedquantity, what the credit note of that process credits of each
// document line. Pieces of one line moved apart count together.
void RecordCreditedQuantities(int credit_note_process, const ListaDetalhe& credited,
                              Table<RefundedQuantityRow>& edit);
