/*
 * Holds one request context and one local reply for the whole program; each guard saves the
 * context, changes it and puts the saved one back when it ends, so nested guards must end in
 * reverse order.
 */
#include "service/handhelds/radio_request.h"
#include <utility>

namespace {

RadioRequestContext& Context() {
  static RadioRequestContext context;
  return context;
}

}  // namespace

const RadioRequestContext& CurrentRadioRequest() { return Context(); }

ServedRadioRequest::ServedRadioRequest(int handheld, const RadioRequest& request, RadioPairs pairs)
    : previous_(Context()) {
  Context() = {handheld, request, {pairs.begin(), pairs.end()}};
}

ServedRadioRequest::ServedRadioRequest(int handheld) : previous_(Context()) {
  // The request and pairs of the outer context stay.
  Context().handheld = handheld;
}

ServedRadioRequest::~ServedRadioRequest() { Context() = std::move(previous_); }

RadioLocalReply& LocalRadioReply() {
  static RadioLocalReply reply;
  return reply;
}

void ClearLocalRadioReply() { LocalRadioReply() = {}; }
