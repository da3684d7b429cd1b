#pragma once

// The report server's methods of the XML-RPC interface: an outside program lists the reports,
// asks for a report's parameters and gets a report as a document. The first three params of each
// call prove who asks: a user (blank for none), a value that is never taken twice, and the MD5 of
// the user, that employee's PIN, the value and the site's salt (the setting ReportServerSalt)
// joined, or of the value and the salt alone without a user. While the salt is not set, every
// call is refused. A refused or failed call is answered by an empty "methodResponse", as the
// clients expect, with no fault.
//
// A user's last values are kept in the report's configurations as "_XMLRPC_" and the user, its
// last width and days in the shared values "xmlrpc_W_", "xmlrpc_SD_" and "xmlrpc_ED_" and the user.

#include <string_view>

#include "core/xmlrpc_methods.h"

inline constexpr std::string_view kReportServerSaltKey = "ReportServerSalt";

// 1 for a call without a user, the employee's code for one with a user, -1 when it is refused.
// The call's value is used up in any case. A value that was accepted is kept in this terminal's
// file temp/report-values-N.txt before the call is answered (it is refused when it cannot be), so
// that a recorded call is never answered again, not even after a restart.
int AuthenticateReportRequest(const XmlRpcCall& call);
// Drops the values held in memory, as the program's end does; those accepted are read back from
// their file when the next call comes.
void FreeUsedRequestValues();

// "ReportServer.GetReportList": one struct a report definition.
void RpcGetReportList(const XmlRpcCall& call, SMLnode& reply);
// "ReportServer.GetReportParams": the parameters' description document, as a string.
void RpcGetReportParams(const XmlRpcCall& call, SMLnode& reply);
// "ReportServer.GetReport": runs the report on the posted values, which become the user's last,
// and answers the document in base64, as an HTML page for "text/html" and as text otherwise.
void RpcGetReport(const XmlRpcCall& call, SMLnode& reply);
