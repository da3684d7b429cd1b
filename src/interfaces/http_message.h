#pragma once

// One HTTP request or response: a tree of header fields and a body. A parsed request's header is
// named "header" and its first leaf "URI" holds the request URI; a response's first leaf "URI"
// holds its status line. Field names are found without regard to case.

#include <string>
#include <string_view>

#include "core/sml.h"

enum class HttpMethod { kNone = -1, kOptions, kGet, kHead, kPost, kPut, kDelete, kTrace };

// The method of the token, compared exactly; kNone for any other.
HttpMethod HttpMethodOfToken(std::string_view token);
std::string_view HttpMethodName(HttpMethod method);
// "Internal server error" for a code that is not known.
std::string_view HttpStatusText(int code);
// By the text after the last '.' of the file name: "text/ascii" without one.
std::string HttpContentTypeForPath(std::string_view path);

class HTTP_message {
 public:
  HTTP_message();
  virtual ~HTTP_message() = default;

  HttpMethod method = HttpMethod::kNone;
  bool request = false;
  bool stream = false;
  SMLnode header{"header"};
  std::string body;

  void Clear();

  // The value of the first field of that name; `fallback` when there is none.
  std::string Field(std::string_view name, std::string_view fallback = {}) const;
  bool HasField(std::string_view name) const;
  void AddField(std::string_view name, std::string_view value);
  std::string Uri() const { return Field("URI"); }

  void SetStatus(int code);
  void SetCacheControl(bool cacheable);
  void SetContentType(std::string_view type);
  void SetContentTypeForPath(std::string_view path);
  void SetContentLength();

  // The status line, the fields and, unless left out, the body.
  std::string Serialize(bool with_body) const;
};
