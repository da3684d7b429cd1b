#pragma once

// The routes of the HTTP server that serve other things than files and XML-RPC: pictures of the
// screen and of glyphs ("/_internal/"), the audit-file form ("/saf-t/") and its download as a zip
// archive sent while it is produced ("/saf-t/generate.zip?"), and the mobile wallet's callback.

#include <memory>

#include "core/sml.h"

struct HTTP_client;
class HTTP_message;

int HttpServeInternalBitmap(HTTP_client& client, const HTTP_message& request,
                            HTTP_message& response);
// 1 when it served the form page or its style sheet, else 0.
int HttpServeSaftPage(HTTP_client& client, const HTTP_message& request, HTTP_message& response);
// Queues the header and then the archive, which is produced chunk by chunk as it is sent.
int HttpServeSaftZip(HTTP_client& client, const HTTP_message& request,
                     std::unique_ptr<HTTP_message>& response);
int HttpWalletCallback(HTTP_client& client, const HTTP_message& request, HTTP_message& response);
// For a streamed message at the head of the queue: 1 when it put bytes into the send buffer.
int HttpProduceChunk(HTTP_client& client, HTTP_message& message);

// The parameters after the URI's first '?': "name=value" pieces split at '&', taken as they
// stand. A piece without '=', or with an empty value, is left out.
SMLnode HttpQueryParameters(std::string_view uri);
