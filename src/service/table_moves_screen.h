#pragma once

// The screens that move or take back lines of a table, and grant offers on them.

struct Mesa;

void TransferTableScreen(Mesa& table, int employee_code);
void CancelLinesScreen(Mesa& table, int employee_code);
void SelectiveSubtotalScreen(Mesa& table, int employee_code);
void OfferScreen(Mesa& table, int employee_code);
