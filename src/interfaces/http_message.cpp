/*
 * Builds and reads HTTP messages as a list of header fields and a body, with lookup tables for
 * methods, status texts and content types. For a response, SetStatus must add the first field, as
 * Serialize takes its opening line from the URI field and leaves that field out of the others only
 * when it leads. The body has to be complete before SetContentLength.
 */
#include "interfaces/http_message.h"

#include <array>
#include <utility>

#include "core/format.h"
#include "core/text.h"

namespace {

// The order must match HttpMethod, because an index here is cast to the enum and back: GET is at
// 1, as kGet is.
constexpr std::array<std::string_view, 7> kMethods = {"OPTIONS", "GET",    "HEAD", "POST",
                                                      "PUT",     "DELETE", "TRACE"};

struct Status {
  int code;
  std::string_view text;
};

constexpr Status kStatuses[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {307, "Temporary Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {408, "Request Time-out"},
    {411, "Length Required"},
    {414, "Request-URI Too Large"},
    {415, "Unsupported Media Type"},
    {431, "Request Header Fields Too Large"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {503, "Service Unavailable"},
    {505, "HTTP Version not supported"},
};

constexpr std::pair<std::string_view, std::string_view> kContentTypes[] = {
    {"txt", "text/ascii"}, {"htm", "text/html"}, {"html", "text/html"}, {"xml", "text/xml"},
    {"wml", "text/xml"},   {"gif", "image/gif"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
    {"png", "image/png"},  {"bmp", "image/bmp"}, {"css", "text/css"},
};

}  // namespace

HttpMethod HttpMethodOfToken(std::string_view token) {
  for (std::size_t index = 0; index < kMethods.size(); ++index) {
    if (kMethods[index] == token) return static_cast<HttpMethod>(index);
  }
  return HttpMethod::kNone;
}

std::string_view HttpMethodName(HttpMethod method) {
  const int index = static_cast<int>(method);
  // kNone is -1, so the range is checked on a signed index; it gives an empty name.
  return index >= 0 && index < static_cast<int>(kMethods.size()) ? kMethods[index] : "";
}

std::string_view HttpStatusText(int code) {
  for (const Status& status : kStatuses) {
    if (status.code == code) return status.text;
  }
  return "Internal server error";
}

std::string HttpContentTypeForPath(std::string_view path) {
  const std::string name = ExtractFileName(path);
  const std::size_t point = name.rfind('.');
  if (point == std::string::npos) return "text/ascii";
  const std::string_view extension = std::string_view(name).substr(point + 1);
  for (const auto& [known, type] : kContentTypes) {
    // A prefix is enough: the extension "html5" counts as "htm" and gives text/html. One that
    // matches no entry, such as "pdf", becomes application/pdf.
    if (StartsWithIgnoringCase(extension, known)) return std::string(type);
  }
  return "application/" + std::string(extension);
}

HTTP_message::HTTP_message() = default;

void HTTP_message::Clear() {
  body.clear();
  header.Clear(true);
}

std::string HTTP_message::Field(std::string_view name, std::string_view fallback) const {
  for (const SMLnode& field : header) {
    // The first match wins, and a field that is present but empty returns its empty text, not the
    // fallback.
    if (field.IsNamed(name)) return field.Text();
  }
  return std::string(fallback);
}

bool HTTP_message::HasField(std::string_view name) const {
  for (const SMLnode& field : header) {
    if (field.IsNamed(name)) return true;
  }
  return false;
}

void HTTP_message::AddField(std::string_view name, std::string_view value) {
  header.AddText(name, value);
}

void HTTP_message::SetStatus(int code) {
  AddField("URI", Format("HTTP/1.1 %3d %s", code, HttpStatusText(code)));
  AddField("Server", "Gastrel HTTP Server/1.0");
  AddField("Connection", "Keep-Alive");
}

void HTTP_message::SetCacheControl(bool cacheable) {
  if (!cacheable) AddField("Cache-Control", "no-cache");
}

void HTTP_message::SetContentType(std::string_view type) { AddField("Content-Type", type); }

void HTTP_message::SetContentTypeForPath(std::string_view path) {
  SetContentType(HttpContentTypeForPath(path));
}

// Takes the size of the body as it is now; text added later would not be counted.
void HTTP_message::SetContentLength() { AddField("Content-Length", std::to_string(body.size())); }

std::string HTTP_message::Serialize(bool with_body) const {
  std::string text = Field("URI", "HTTP/1.1 500 Internal server error") + "\r\n";
  bool first = true;
  for (const SMLnode& field : header) {
    // Only the very first field can be skipped as the status line; a URI field further down is
    // written like any other.
    if (first && field.IsNamed("URI")) {
      first = false;
      continue;
    }
    first = false;
    text += field.name() + ": " + field.Text() + "\r\n";
  }
  text += "\r\n";
  // Without the body, a Content-Length already set still goes out, as the answer to a HEAD request
  // allows.
  if (with_body) text += body;
  return text;
}
