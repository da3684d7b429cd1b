/*
 * Defines the two campaign tables that the header declares extern.
 */
#include "tabledb/dictionary/campaigns.h"

Table<TicketCampaignRow> ticket({.object = "ticket", .name = "files.data.ticket"});
Table<CampaignTextRow> tickettx({.object = "tickettx", .name = "files.data.tickettx"});
