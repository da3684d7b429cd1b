#pragma once

// Ticket campaigns: a promotional ticket printed under a document. An outside campaign service
// leaves its campaigns as reply files in files/ticket; each printed document of a kind and value
// that campaigns take part in prints the text of one of them, chosen by a weighted round robin over
// their priorities. Everything is off while the configuration key TCKACT is 0.

#include <optional>
#include <string>
#include <string_view>

class PrintJob;

inline constexpr int kCampaignDocumentKinds = 8;
inline constexpr std::string_view kTicketFolder = "files/ticket";
// The server's lock under which a terminal changes the day's counters and the campaigns' counts,
// so that it reads them as stored and no two terminals raise one count from the same value.
inline constexpr std::string_view kTicketCampaignsLock = "TICKET";

bool TicketCampaignsActive();

// The campaign's ticket for a document of that campaign kind (0 to 7) and total, at the end of
// the job. Counts the document for the day's report.
void PrintCampaignTicket(PrintJob& job, int kind, double total);

// Takes in the campaigns of the newest reply file and deletes the reply files. A file that cannot
// be read whole, or that holds no answer, changes nothing: it is logged and kept.
void ImportTicketCampaigns();

// Replaces the campaign's text lines; no text removes them.
void SetCampaignText(int code, std::optional<std::string_view> text);
// Removes the campaign, its text and its picture.
void DeleteCampaign(int code);
// Stores the picture of the base64 text when it is a Windows bitmap; else removes the campaign's
// picture. True when one was stored.
bool SaveCampaignImage(int code, std::string_view base64);
std::string CampaignImagePath(int code);

// The documents of a kind counted since the last report.
int CampaignDocumentCount(int kind);
