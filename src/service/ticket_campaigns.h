#pragma once

// Ticket campaigns: a promotional ticket printed under a document.

class PrintJob;

// The campaign's ticket for a document of that campaign kind and total, at the end of the job.
void PrintCampaignTicket(PrintJob& job, int kind, double total);
