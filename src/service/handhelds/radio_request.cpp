#include "service/handhelds/radio_request.h"

namespace {

RadioRequestContext& Context() {
  static RadioRequestContext context;
  return context;
}

}  // namespace

const RadioRequestContext& CurrentRadioRequest() { return Context(); }

ServedRadioRequest::ServedRadioRequest(int handheld, const RadioRequest& request)
    : previous_(Context()) {
  Context() = {handheld, request};
}

ServedRadioRequest::~ServedRadioRequest() { Context() = std::move(previous_); }

RadioLocalReply& LocalRadioReply() {
  static RadioLocalReply reply;
  return reply;
}

void ClearLocalRadioReply() { LocalRadioReply() = {}; }
