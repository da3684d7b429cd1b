/*
 * Gives a terminal a FileStore whose files are on the server, and serves that store's requests on
 * the server. On the terminal, each file operation becomes one or more numbered messages sent by
 * Ask, which waits until HandleFileMessage puts the answer with the same number into Pending. On
 * the server, HandleFileMessage passes the request to Serve, which checks the path, works on the
 * local files and returns the outcome to send back. The server keeps no file open between
 * requests, so each one names its path again.
 */
#include "network/remote_files.h"

#include <algorithm>
#include <map>

#include "core/log.h"
#include "core/path.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/message_types.h"
#include "network/site_link.h"
#include "network/terminal_network.h"
#include "tabledb/journal.h"

namespace {

// These numbers travel in the messages, so a change of one must reach the server and its terminals
// together.
enum class Operation : std::uint8_t {
  kOpen = 1,
  kExists = 2,
  kList = 3,
  kRemove = 4,
  kRename = 5,
  kMakeFolder = 6,
  kSize = 7,
  kRead = 8,
  kWrite = 9,
  kTruncate = 10,
  kSync = 11,
};

// The numbers lie apart from those of the operations. HandleFileMessage checks their range by the
// literals 101 and 103, which must follow any change here.
enum class Outcome : std::uint8_t { kData = 101, kDone = 102, kFailed = 103 };

constexpr std::string_view kDefaultSigningKey = "config/signing-key.pem";

// What the other terminals change on the server: the folders of the tables, the table images, the
// spool, the exports and the pictures, and the few other files that a terminal may write: the
// licence, once accepted; the print templates, edited or set aside when unreadable; the devices'
// export.
constexpr std::string_view kChangedFolders[] = {"temp/", "files/"};
constexpr std::string_view kChangedFiles[] = {"config/eula.txt", "config/eula_accepted.txt",
                                              "config/gtrlsc00.799", "config/gtrlsc00.bad",
                                              "dump.xml"};
// The server's own, which its terminals never write or delete: the locks of its terminals, and the
// configuration keys with their passwords, which change through transactions only.
constexpr std::string_view kServerOwnFiles[] = {"temp/terminal*.lock", "config/gtrlsc01.000"};

// An answer counts as failed until something else is set.
struct Answer {
  Outcome outcome = Outcome::kFailed;
  Bytes data;
};

// Raised before use, so the first request is number 1.
std::uint32_t last_request = 0;
// The requests under way: an entry without a value still waits, one with a value has been
// answered. The map is allocated once and never destroyed, so code that runs while the program's
// statics are being destroyed can still use it.
std::map<std::uint32_t, std::optional<Answer>>& Pending() {
  static auto& pending = *new std::map<std::uint32_t, std::optional<Answer>>;
  return pending;
}

// The path with "/" between its names, without empty or "." names: the site's folder is "". Its
// case is kept, for the file store; checks compare it in lower case, as the disk's names match.
// Nothing for a path that could lead out of the site.
std::optional<std::string> CanonicalPath(std::string_view path) {
  if (path.empty() || !IsPathInsideSite(path)) return std::nullopt;
  std::string canonical;
  std::size_t start = 0;
  // One name a pass. "Temp//./A.txt" gives "Temp", an empty name, "." and "A.txt", which join to
  // "Temp/A.txt". The last name sets start to one past the size, which ends the loop; a path that
  // ends in a separator takes one more pass with an empty name.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(kPathSeparators, start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    // Refuses the whole path even where the ".." would lead back inside the site, as in
    // "temp/../files".
    if (name == "..") return std::nullopt;
    if (!name.empty() && name != ".") {
      if (!canonical.empty()) canonical += '/';
      canonical += name;
    }
    start = end + 1;
  }
  return canonical;
}

// The form for comparisons: canonical and in lower case. A refused path becomes "", the same as
// the site's own folder, so callers that care must rule that out first.
std::string Normal(std::string_view path) { return ToLower(CanonicalPath(path).value_or("")); }

bool MatchesAny(std::string_view normal, std::span<const std::string_view> patterns) {
  // A pattern that ends in "/" stands for all that lies below that folder: "temp/" matches
  // "temp/a.000" but not "temp" itself. Any other pattern goes through MatchesPattern. The path
  // must come in lower case with "/" between its names.
  return std::ranges::any_of(patterns, [&](std::string_view pattern) {
    return pattern.ends_with('/') ? normal.starts_with(pattern) : MatchesPattern(normal, pattern);
  });
}

// The files that hold the site's secrets, and the journal, which holds every change to come:
// never served, written or deleted over the network.
bool IsSecretFile(std::string_view normal) {
  // The setting is read at each call, so a changed key file is covered at once. The default key's
  // path stays refused also when the setting names another. A setting that Normal cannot resolve
  // compares as "", which IsServedPath has ruled out before it calls this.
  const std::string key = ProgramSettings.GetString("SigningKey");
  return normal == Normal(kSettingsFile) || normal == Normal(kDefaultSigningKey) ||
         normal == Normal(key) || normal == Normal(kSiteKeyFile) || normal == Normal(kJournalPath);
}

// Sends the request and waits for its answer; only urgent tasks run meanwhile.
Answer Ask(Operation operation, const std::function<void(ByteWriter&)>& fields) {
  const std::uint32_t request = ++last_request;
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kLurvexPacket))
      .U8(static_cast<std::uint8_t>(operation))
      .U32(request);
  fields(writer);
  // The entry must exist before the request goes out, since HandleFileMessage drops an answer
  // whose number it does not find here.
  Pending()[request];
  NetSendMessage(kToServer, writer.bytes());
  // A lost server ends the program, and with it this wait.
  WaitUntil([&] { return Pending()[request].has_value(); }, kNoTimeout, Urgency::kUrgentOnly,
            "RemoteFile");
  // The answer is moved out before its entry is erased. Once erased, a repeated answer with this
  // number is ignored.
  Answer answer = std::move(*Pending()[request]);
  Pending().erase(request);
  return answer;
}

// For operations that need only success or failure: kData counts as success as well as kDone.
bool Done(Operation operation, const std::function<void(ByteWriter&)>& fields) {
  return Ask(operation, fields).outcome != Outcome::kFailed;
}

// A file known by its path alone. Each call sends that path and the server opens the file anew, so
// nothing is left open there when this object goes.
class RemoteFile : public platform::DiskFile {
 public:
  RemoteFile(std::string path, bool append) : path_(std::move(path)), append_(append) {}

  std::int64_t Size() override {
    const Answer answer = Ask(Operation::kSize, [&](ByteWriter& w) { w.ZeroEndedText(path_); });
    // A refused or failed request gives 0, as an empty file does.
    return answer.outcome == Outcome::kData ? ByteReader(answer.data).I64() : 0;
  }

  // Reads in chunks of at most kRemoteReadChunk: a buffer of 600 KiB asks for 256, 256 and 88 KiB.
  // One failed chunk fails the whole read, even after earlier chunks have filled part of the
  // buffer.
  std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> buffer) override {
    std::size_t read = 0;
    while (read < buffer.size()) {
      const std::size_t wanted = std::min(buffer.size() - read, kRemoteReadChunk);
      const Answer answer = Ask(Operation::kRead, [&](ByteWriter& w) {
        w.ZeroEndedText(path_)
            .I64(offset + static_cast<std::int64_t>(read))
            .U32(static_cast<std::uint32_t>(wanted));
      });
      if (answer.outcome != Outcome::kData) return std::nullopt;
      // Never copies more than was asked for, so an answer that is too long cannot run past the
      // buffer.
      const std::size_t got = std::min(answer.data.size(), wanted);
      std::copy_n(answer.data.begin(), got, buffer.begin() + static_cast<std::ptrdiff_t>(read));
      read += got;
      // The server sends fewer bytes than wanted when the file ends there, so no further request
      // is needed.
      if (got < wanted) break;
    }
    return read;
  }

  bool WriteAt(std::int64_t offset, std::span<const std::uint8_t> bytes) override {
    // The bytes go in one message, not in chunks as for a read. The append flag goes with each
    // write because the server has to choose the mode again each time it opens the file.
    return Done(Operation::kWrite, [&](ByteWriter& w) {
      w.ZeroEndedText(path_).I64(offset).U8(append_ ? 1 : 0).Block(bytes);
    });
  }

  bool Truncate(std::int64_t size) override {
    return Done(Operation::kTruncate, [&](ByteWriter& w) { w.ZeroEndedText(path_).I64(size); });
  }

  bool Sync() override {
    return Done(Operation::kSync, [&](ByteWriter& w) { w.ZeroEndedText(path_); });
  }

 private:
  std::string path_;
  bool append_;
};

// Keeps no state of its own. The fields that each method writes, and their order, must match what
// Serve reads for that operation.
class RemoteFileStore : public FileStore {
 public:
  std::unique_ptr<platform::DiskFile> Open(std::string_view path, FileMode mode) override {
    // The server opens the file in the wanted mode and lets it go at once. This shows whether the
    // path is allowed and can be opened; the later calls on the RemoteFile open it again.
    if (!Done(Operation::kOpen,
              [&](ByteWriter& w) { w.U8(static_cast<std::uint8_t>(mode)).ZeroEndedText(path); })) {
      return nullptr;
    }
    return std::make_unique<RemoteFile>(std::string(path), mode == FileMode::kAppend);
  }
  bool Exists(std::string_view path) override {
    return Done(Operation::kExists, [&](ByteWriter& w) { w.ZeroEndedText(path); });
  }
  std::vector<platform::FolderEntry> List(std::string_view folder) override {
    const Answer answer = Ask(Operation::kList, [&](ByteWriter& w) { w.ZeroEndedText(folder); });
    std::vector<platform::FolderEntry> entries;
    ByteReader reader(answer.data);
    // The data is a run of entries, each a folder flag and a zero-ended name, with no count before
    // them. An entry that is cut short ends the list and is left out; a failed request gives an
    // empty list.
    while (answer.outcome == Outcome::kData && reader.remaining() > 0) {
      const bool is_folder = reader.U8() != 0;
      std::string name = reader.ZeroEndedText();
      if (!reader.ok()) break;
      entries.push_back({std::move(name), is_folder});
    }
    return entries;
  }
  bool Remove(std::string_view path) override {
    return Done(Operation::kRemove, [&](ByteWriter& w) { w.ZeroEndedText(path); });
  }
  bool Rename(std::string_view from, std::string_view to) override {
    return Done(Operation::kRename,
                [&](ByteWriter& w) { w.ZeroEndedText(from).ZeroEndedText(to); });
  }
  bool MakeFolder(std::string_view path) override {
    return Done(Operation::kMakeFolder, [&](ByteWriter& w) { w.ZeroEndedText(path); });
  }
};

Answer Fail() { return {Outcome::kFailed, {}}; }
Answer Ok() { return {Outcome::kDone, {}}; }
Answer Data(Bytes data) { return {Outcome::kData, std::move(data)}; }

// Whether the operation reads only.
bool Reads(Operation operation, std::optional<std::uint8_t> mode) {
  // Whatever is not named here counts as a change and meets the stricter path check, including a
  // code that is no Operation at all. An open without a mode byte compares unequal to kRead and so
  // counts as a change too.
  switch (operation) {
    case Operation::kOpen: return mode == static_cast<std::uint8_t>(FileMode::kRead);
    case Operation::kExists:
    case Operation::kList:
    case Operation::kSize:
    case Operation::kRead: return true;
    default: return false;
  }
}

// Reads the path of a request, in its canonical form, refusing what the server does not give out
// or let change.
std::optional<std::string> ServedPath(ByteReader& reader, bool changes) {
  const std::string path = reader.ZeroEndedText();
  // The fields are checked for having been read in full before the path is judged.
  if (!reader.ok() || !(changes ? MayTerminalsChange(path) : IsServedPath(path))) {
    return std::nullopt;
  }
  // The caller gets the canonical form and not the spelling that was sent, so the file opened is
  // the one that was checked.
  return CanonicalPath(path);
}

// Carries out one request on the local files. Rename and List are answered first because their
// paths are read differently; the other operations start with one path that ServedPath checks, and
// read their remaining fields in the switch. Malformed or refused requests end as kFailed.
Answer Serve(Operation operation, ByteReader& reader) {
  FileStore& files = LocalFiles();
  if (operation == Operation::kRename) {
    // Both paths must be ones that terminals may change, as a rename removes one name and creates
    // the other.
    const std::optional<std::string> from = ServedPath(reader, true);
    const std::optional<std::string> to = ServedPath(reader, true);
    return from && to && files.Rename(*from, *to) ? Ok() : Fail();
  }
  std::optional<std::uint8_t> mode;
  // The mode stands before the path in the message and decides which check the path gets. If the
  // byte is missing, ServedPath sees the failed reader and refuses.
  if (operation == Operation::kOpen) mode = reader.U8();
  if (operation == Operation::kList) {
    // The site's own folder lists as ".".
    const std::string folder = reader.ZeroEndedText();
    // Only CanonicalPath is applied here, since IsServedPath turns down the site's own folder,
    // which may be listed.
    const std::optional<std::string> path = CanonicalPath(folder);
    if (!reader.ok() || !path) return Fail();
    ByteWriter listing;
    for (const platform::FolderEntry& entry : files.List(path->empty() ? "." : *path)) {
      listing.U8(entry.is_folder ? 1 : 0).ZeroEndedText(entry.name);
    }
    return Data(listing.Take());
  }
  const std::optional<std::string> path = ServedPath(reader, !Reads(operation, mode));
  if (!path || path->empty()) return Fail();
  // A terminal reads what the server acknowledged, also while the disk cannot take it yet.
  const std::optional<std::string> owed = OwedFileContents(*path);
  switch (operation) {
    case Operation::kOpen: {
      // Checked before the cast, so that a byte above kAppend never becomes a FileMode.
      if (*mode > static_cast<std::uint8_t>(FileMode::kAppend)) return Fail();
      if (owed && *mode == static_cast<std::uint8_t>(FileMode::kRead)) return Ok();
      return files.Open(*path, static_cast<FileMode>(*mode)) ? Ok() : Fail();
    }
    case Operation::kExists: return owed || files.Exists(*path) ? Ok() : Fail();
    case Operation::kRemove: return files.Remove(*path) ? Ok() : Fail();
    case Operation::kMakeFolder: return files.MakeFolder(*path) ? Ok() : Fail();
    case Operation::kSize: {
      ByteWriter size;
      if (owed) return Data(size.I64(std::ssize(*owed)).Take());
      const std::unique_ptr<platform::DiskFile> file = files.Open(*path, FileMode::kRead);
      if (!file) return Fail();
      size.I64(file->Size());
      return Data(size.Take());
    }
    case Operation::kRead: {
      const std::int64_t offset = reader.I64();
      // Limits the buffer that one request makes the server allocate, whatever size it asks for.
      const std::size_t wanted = std::min<std::size_t>(reader.U32(), kRemoteReadChunk);
      if (owed && reader.ok() && offset >= 0) {
        // The offset is held to the size, since substr throws beyond it. With 10 bytes owed,
        // offset 8 and 4 wanted give the last 2 bytes, and offset 20 gives none.
        const std::string_view rest = std::string_view(*owed).substr(
            std::min(owed->size(), static_cast<std::size_t>(offset)));
        const ByteSpan bytes = AsBytes(rest.substr(0, wanted));
        return Data(Bytes(bytes.begin(), bytes.end()));
      }
      const std::unique_ptr<platform::DiskFile> file = files.Open(*path, FileMode::kRead);
      if (!reader.ok() || !file || offset < 0) return Fail();
      Bytes data(wanted);
      const std::optional<std::size_t> read = file->ReadAt(offset, data);
      if (!read) return Fail();
      // Cut to what was read, because the terminal takes a short answer as the end of the file.
      data.resize(*read);
      return Data(std::move(data));
    }
    case Operation::kWrite: {
      const std::int64_t offset = reader.I64();
      const bool append = reader.U8() != 0;
      const ByteSpan bytes = reader.Block();
      // Refused before the file is opened, so a malformed request does not touch it.
      if (!reader.ok() || offset < 0) return Fail();
      const std::unique_ptr<platform::DiskFile> file =
          files.Open(*path, append ? FileMode::kAppend : FileMode::kUpdate);
      return file && file->WriteAt(offset, bytes) ? Ok() : Fail();
    }
    case Operation::kTruncate: {
      const std::int64_t size = reader.I64();
      const std::unique_ptr<platform::DiskFile> file = files.Open(*path, FileMode::kUpdate);
      // The tests run from left to right, so Truncate is reached only with a size that was read in
      // full and is not negative.
      return reader.ok() && size >= 0 && file && file->Truncate(size) ? Ok() : Fail();
    }
    case Operation::kSync: {
      const std::unique_ptr<platform::DiskFile> file = files.Open(*path, FileMode::kUpdate);
      return file && file->Sync() ? Ok() : Fail();
    }
    // Both have returned above. A code that is no Operation matches no case and also ends in the
    // Fail below.
    case Operation::kList:
    case Operation::kRename: break;
  }
  return Fail();
}

// The file that a temporary of ReplaceFile (".NAME.TERMINAL.new", beside it) replaces; any other
// path as it is.
std::string ReplacedFile(std::string_view normal) {
  // For "config/.gtrlsc00.799.3.new" the name starts at 7, the dot before the terminal number is
  // at 13 in it, and the 12 characters between the leading dot and that one give
  // "config/gtrlsc00.799".
  const std::size_t slash = normal.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view name = normal.substr(start);
  // The search starts just before ".new". The size test keeps size - 5 from going below zero. A
  // result of 0 means that only the leading dot was found, as in ".a.new", which has no terminal
  // part and is returned as it is.
  const std::size_t terminal = name.size() > 5 ? name.rfind('.', name.size() - 5) : 0;
  if (!name.starts_with('.') || !name.ends_with(".new") || terminal == 0 ||
      terminal == std::string_view::npos) {
    return std::string(normal);
  }
  return std::string(normal.substr(0, start)) + std::string(name.substr(1, terminal - 1));
}

}  // namespace

bool IsServedPath(std::string_view path) {
  const std::optional<std::string> canonical = CanonicalPath(path);
  // The site's own folder is no file to serve, so its empty canonical path is refused as well.
  if (!canonical || canonical->empty()) return false;
  const std::string normal = ToLower(*canonical);
  return !IsSecretFile(normal);
}

bool MayTerminalsChange(std::string_view path) {
  if (!IsServedPath(path)) return false;
  // A temporary is judged as the file it will replace. So a terminal can write the temporary of
  // "config/gtrlsc00.799", but not that of "config/gtrlsc01.000".
  const std::string normal = ReplacedFile(Normal(path));
  // The server's own files win over the folders: "temp/terminal3.lock" lies in "temp/" but stays
  // refused.
  return (MatchesAny(normal, kChangedFolders) || MatchesAny(normal, kChangedFiles)) &&
         !MatchesAny(normal, kServerOwnFiles);
}

std::unique_ptr<FileStore> MakeRemoteFileStore() { return std::make_unique<RemoteFileStore>(); }

void HandleFileMessage(const NetMessage& message) {
  ByteReader reader(message.body);
  // Skips the message type, which the body still holds as its first byte.
  reader.Skip(1);
  const std::uint8_t code = reader.U8();
  const std::uint32_t request = reader.U32();
  if (!reader.ok()) return;
  if (!IsServerTerminal()) {
    const auto pending = Pending().find(request);
    // An answer that no request waits for is dropped, and the code must be an Outcome before it is
    // cast to one.
    if (pending == Pending().end() || code < 101 || code > 103) return;
    const ByteSpan data = reader.Rest();
    // Giving the entry its value is what ends the wait in Ask.
    pending->second = Answer{static_cast<Outcome>(code), Bytes(data.begin(), data.end())};
    return;
  }
  const Answer answer = Serve(static_cast<Operation>(code), reader);
  // A refused path and a plain failure are logged alike, so an Exists for a file that is not there
  // also leaves a line.
  if (answer.outcome == Outcome::kFailed) {
    LogMessage(LogClass::kLurvex, 2, "Request %d of terminal %d refused", code, message.source);
  }
  ByteWriter reply;
  reply.U8(TypeByte(NetMessageType::kLurvexPacket))
      .U8(static_cast<std::uint8_t>(answer.outcome))
      .U32(request)
      .Append(answer.data);
  NetSendMessage(message.source, reply.bytes());
}
