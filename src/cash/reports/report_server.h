#pragma once

// The report server's methods of the XML-RPC interface. Each reads the request's "params" and
// writes its result, or a fault, into the reply.

class SMLnode;

void RpcGetReportList(const SMLnode& request, SMLnode& reply);
void RpcGetReportParams(const SMLnode& request, SMLnode& reply);
void RpcGetReport(const SMLnode& request, SMLnode& reply);
