#include "interfaces/web_downloads.h"

#include <cstdlib>

#include "core/clock.h"
#include "core/company.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "core/zip.h"
#include "interfaces/http_server.h"
#include "interfaces/saft.h"
#include "payterm/wallet/mobile_wallet.h"
#include "screen/display.h"
#include "screen/glyph.h"
#include "screen/picture_container.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::string_view kFormPage = R"(<!DOCTYPE html>
<html lang="pt">
<head>
<meta charset="utf-8">
<title>Formulário SAFT</title>
<link rel="stylesheet" href="style.css">
</head>
<body>
<fieldset>
<legend>Gerador de SAFT Gastrel</legend>
<form method="get" action="/saf-t/generate.zip">
<table>
<tr><td><label for="start_date">Data inicial</label></td>
<td><input type="text" id="start_date" name="start_date" value="" placeholder="yyyy-mm-dd"><br><small>Formato yyyy-mm-dd</small></td></tr>
<tr><td><label for="end_date">Data final</label></td>
<td><input type="text" id="end_date" name="end_date" value="" placeholder="yyyy-mm-dd"><br><small>Formato yyyy-mm-dd</small></td></tr>
<tr><td colspan="2"><hr></td></tr>
<tr><td><label for="exempt_tax">Taxa isenta</label></td>
<td><input type="text" id="exempt_tax" name="exempt_tax" value="0"></td></tr>
<tr><td><label for="reduced_tax">Taxa reduzida</label></td>
<td><input type="text" id="reduced_tax" name="reduced_tax" value="6"></td></tr>
<tr><td><label for="medium_tax">Taxa intermédia</label></td>
<td><input type="text" id="medium_tax" name="medium_tax" value="13"></td></tr>
<tr><td><label for="normal_tax">Taxa normal</label></td>
<td><input type="text" id="normal_tax" name="normal_tax" value="23"></td></tr>
<tr><td><label for="other_tax">Outras</label></td>
<td><input type="text" id="other_tax" name="other_tax" value=""></td></tr>
<tr><td colspan="2"><hr></td></tr>
<tr><td><label for="tax_region">Região Fiscal</label></td>
<td><select id="tax_region" name="tax_region">
<option value="PT" selected>Continente</option>
<option value="PT-MA">Madeira</option>
<option value="PT-AC">Açores</option>
</select></td></tr>
<tr><td colspan="2"><hr></td></tr>
<tr><td><label for="simple_version">Versão simples</label></td>
<td><input type="checkbox" id="simple_version" name="simple_version" value="1"></td></tr>
<tr><td colspan="2"><input type="submit" id="send" value="Enviar"></td></tr>
</table>
</form>
</fieldset>
</body>
</html>
)";

constexpr std::string_view kStyleSheet = R"(body {
  font-family: Verdana, sans-serif;
  font-size: 12px;
}
fieldset {
  width: 420px;
  margin: 40px auto;
  padding: 12px 20px;
}
legend {
  font-weight: bold;
}
td {
  padding: 3px 6px;
}
input, select {
  border: 1px solid #cccccc;
  font-family: Verdana, sans-serif;
  font-size: 12px;
}
small {
  color: #777777;
}
)";

struct InternalImage {
  std::string_view entry;
  enum Kind { kScreen, kBackground, kGlyph, kPicture } kind;
};

constexpr InternalImage kInternalImages[] = {{"screen", InternalImage::kScreen},
                                             {"background", InternalImage::kBackground},
                                             {"glyph", InternalImage::kGlyph},
                                             {"image/", InternalImage::kPicture}};

std::optional<gtrl_bitmap> GlyphBitmap(int number) {
  const Glyph glyph = GetGlyph(number);
  if (!glyph.exists()) return std::nullopt;
  gtrl_bitmap bitmap(glyph.Width(), glyph.Height());
  bitmap.FillRect({0, 0, glyph.Width(), glyph.Height()}, Rgb{255, 255, 255});
  glyph.Draw(bitmap, {0, 0});
  return bitmap;
}

std::optional<gtrl_bitmap> InternalBitmap(std::string_view name) {
  for (const InternalImage& image : kInternalImages) {
    if (!StartsWithIgnoringCase(name, image.entry)) continue;
    const std::string_view rest = name.substr(image.entry.size());
    switch (image.kind) {
      case InternalImage::kScreen:
      // No desktop picture is loaded on this terminal: the background is the frame.
      case InternalImage::kBackground: return FrameBitmap();
      case InternalImage::kGlyph: return GlyphBitmap(std::atoi(std::string(rest).c_str()));
      case InternalImage::kPicture: {
        const gtrl_bitmap* picture = GetPictureByName(rest);
        if (picture == nullptr) return std::nullopt;
        return *picture;
      }
    }
  }
  return std::nullopt;
}

// A date parameter names the archive's member and bounds the period: it must be a day of the
// calendar, written yyyy-mm-dd.
std::optional<DayNumber> DateParameter(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      text.find_first_not_of("0123456789-") != std::string_view::npos) {
    return std::nullopt;
  }
  return TryParseIsoDate(text);
}

constexpr std::string_view kBadDates =
    "start_date and end_date are both needed, days of the calendar written yyyy-mm-dd, and the "
    "start may not come after the end.";

class HTTP_stream_message;

// The zip writer's output: into the staging text.
class zip_stream_t : public stream_t {
 public:
  explicit zip_stream_t(HTTP_stream_message& message) : message_(&message) {}
  int write(const char* bytes, int length) override;

 private:
  HTTP_stream_message* message_;
};

// The audit-file writer's output: into the encrypted member.
class saft_stream_t : public stream_t {
 public:
  explicit saft_stream_t(HTTP_stream_message& message) : message_(&message) {}
  int write(const char* bytes, int length) override;

 private:
  HTTP_stream_message* message_;
};

class HTTP_stream_message : public HTTP_message {
 public:
  HTTP_stream_message() : zip_output(*this), saft_output(*this) {
    stream = true;
    request = false;
    zip.SetOutput([this](ByteSpan bytes) {
      return zip_output.write(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<int>(bytes.size())) >= 0;
    });
  }

  bool finished = false;
  bool started = false;
  SaftState state;
  std::string staging;
  TSaft saft;
  zip_t zip;
  zip_stream_t zip_output;
  saft_stream_t saft_output;
};

int zip_stream_t::write(const char* bytes, int length) {
  if (length < 0) return 0;
  message_->staging.append(bytes, static_cast<std::size_t>(length));
  return length;
}

int saft_stream_t::write(const char* bytes, int length) {
  if (length < 0) return 0;
  const bool taken =
      message_->zip.Write(ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes), length));
  return taken ? length : -1;
}

std::string Readme(std::string_view start, std::string_view end) {
  const DayAndTime now = GetNowSplit();
  return Format("CompanyId: %s\r\n", Company.taxpayer_number) +
         Format("CompanyName: %s\r\n", Company.legal_name) + Format("StartDate: %s\r\n", start) +
         Format("EndDate: %s\r\n", end) +
         Format("GenerationDate: %s %02d:%02d:%02d\r\n", DateToIsoText(now.day), now.time.hour,
                now.time.minute, now.time.second) +
         Format("CashboxDate: %s\n", DateToIsoText(GetLogicDate()));
}

}  // namespace

SMLnode HttpQueryParameters(std::string_view uri) {
  SMLnode parameters("parameters");
  const std::size_t question = uri.find('?');
  if (question == std::string_view::npos) return parameters;
  for (const std::string& piece : Split(uri.substr(question + 1), '&')) {
    const std::size_t equals = piece.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view value = std::string_view(piece).substr(equals + 1);
    // An empty field of the form is no value: the export's default holds.
    if (value.empty()) continue;
    parameters.AddText(std::string_view(piece).substr(0, equals), value);
  }
  return parameters;
}

int HttpServeInternalBitmap(HTTP_client&, const HTTP_message& request, HTTP_message& response) {
  const std::string uri = request.Uri();
  const std::string_view name =
      std::string_view(uri).substr(std::string_view("/_internal/").size());
  const std::size_t point = name.find('.');
  if (point == std::string_view::npos || !StartsWithIgnoringCase(name.substr(point), ".bmp")) {
    return -404;
  }
  if (request.method != HttpMethod::kGet && request.method != HttpMethod::kHead) return -405;
  const std::optional<gtrl_bitmap> image = InternalBitmap(name.substr(0, point));
  if (!image) return -404;
  response.SetStatus(200);
  response.SetCacheControl(false);
  response.SetContentType("image/bmp");
  const Bytes bmp = image->ToBmp();
  response.body.assign(AsText(bmp));
  return 0;
}

int HttpServeSaftPage(HTTP_client&, const HTTP_message& request, HTTP_message& response) {
  const std::string uri = request.Uri();
  std::string_view text;
  std::string_view file;
  if (uri == "/saf-t/" || uri == "/saf-t/index.html") {
    text = kFormPage;
    file = "index.html";
  } else if (uri == "/saf-t/style.css") {
    text = kStyleSheet;
    file = "style.css";
  } else {
    return 0;
  }
  response.SetStatus(200);
  response.SetCacheControl(false);
  response.SetContentTypeForPath(file);
  response.body = text;
  return 1;
}

int HttpServeSaftZip(HTTP_client& client, const HTTP_message& request,
                     std::unique_ptr<HTTP_message>& response) {
  const std::string password = GetConfigText("ZIPPWD");
  // Without a password no archive leaves the terminal.
  if (StrIsBlank(password)) return -403;
  SMLnode parameters = HttpQueryParameters(request.Uri());
  const std::string start = parameters.GetText("start_date");
  const std::string end = parameters.GetText("end_date");
  // The dates name the member: nothing but a date may go into that name, and an archive is of a
  // period, so both are needed.
  const std::optional<DayNumber> first = DateParameter(start);
  const std::optional<DayNumber> last = DateParameter(end);
  if (!first || !last || *first > *last) {
    response->SetStatus(400);
    response->SetCacheControl(false);
    response->SetContentType("text/plain");
    response->body = kBadDates;
    response->SetContentLength();
    response->method = request.method;
    HttpQueueResponse(client, std::move(response));
    return kHttpResponseQueued;
  }
  response->SetStatus(200);
  response->SetCacheControl(false);
  response->SetContentType("application/zip");
  response->AddField("Transfer-Encoding", "chunked");
  // A HEAD request learns what the download would be, and no archive is written for it.
  response->method = request.method;
  HttpQueueResponse(client, std::move(response));
  if (request.method == HttpMethod::kHead) return kHttpResponseQueued;

  auto archive = std::make_unique<HTTP_stream_message>();
  const std::string readme = Readme(start, end);
  const std::string member =
      Format("%s_%03d_%s_%s.xml", Company.taxpayer_number, GetStoreNumber(), start, end);
  bool ok = archive->zip.BeginEntry("readme.txt") && archive->zip.Write(AsBytes(readme)) &&
            archive->zip.EndEntry() && archive->zip.BeginEntry(member, password);
  if (!ok) LogMessage(LogClass::kHttp, 1, "audit-file archive could not be started");
  archive->saft.SetParameters(parameters);
  HttpQueueResponse(client, std::move(archive));
  return kHttpResponseQueued;
}

int HttpProduceChunk(HTTP_client& client, HTTP_message& message) {
  auto& archive = static_cast<HTTP_stream_message&>(message);
  if (!archive.started) {
    // From now on the export runs only in ordinary passes, never inside a dialog's urgent waits.
    client.send_task.SetFlags({});
    archive.started = true;
    return 0;
  }
  // A download that is being produced is no idle connection, however long the period.
  client.allowance->Renew();
  if (!archive.finished && archive.saft.WriteStep(archive.saft_output, archive.state) == 0) {
    if (!archive.zip.EndEntry() || !archive.zip.Finish()) {
      LogMessage(LogClass::kHttp, 1, "audit-file archive could not be finished");
    }
    archive.finished = true;
  }
  if (!archive.finished && archive.staging.empty()) return 0;
  client.sent = 0;
  if (archive.staging.empty()) {
    // Everything has gone: the last chunk, and the sender is urgent again.
    client.send_buffer = "0\r\n\r\n";
    client.send_task.SetFlags(TaskFlag::kUrgent);
    client.queue.pop_front();
    return 1;
  }
  client.send_buffer = Format("%x\r\n", static_cast<unsigned>(archive.staging.size()));
  client.send_buffer += archive.staging;
  client.send_buffer += "\r\n";
  archive.staging.clear();
  return 1;
}

int HttpWalletCallback(HTTP_client&, const HTTP_message& request, HTTP_message& response) {
  const bool taken = HandleWalletCallback(request.body) != 0;
  LogMessage(LogClass::kFlow, 1, "WalletPT: Transaction callback %s", taken ? "OK" : "rejected");
  response.SetStatus(200);
  response.SetCacheControl(false);
  return 0;
}
