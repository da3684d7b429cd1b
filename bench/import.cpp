// A signed data packet of 10,000 client rows imported, against committing the same rows in one
// transaction of the table engine.

#include <stdexcept>
#include <string>

#include "core/digest.h"
#include "core/format.h"
#include "core/settings.h"
#include "figure.h"
#include "interfaces/data_packet_import.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"
#include "tabledb/xml_table.h"

namespace {

constexpr int kClients = 10'000;

std::string ClientName(int code) { return Format("Client %05d", code); }

// The packet as a partner writes it: the rows' values signed with the partners' phrase.
std::string SignedPacket() {
  std::string rows;
  // What is signed is each code followed by its name, in row order and without separators: 1Client
  // 000012Client 00002 for the first two rows.
  std::string values;
  for (int code = 1; code <= kClients; ++code) {
    const std::string name = ClientName(code);
    rows += Format("<row><code>%d</code><name>%s</name></row>", code, name);
    values += Format("%d", code) + name;
  }
  // Partner and year here have to be the same as partnerid and validthru in the text below, since
  // the key is made from them.
  const std::string hash = Md5Hex(PartnerSignatureKey("P1", "2030") + values);
  return "<datapacket><client><signature><partnerid>P1</partnerid><validthru>2030</validthru>"
         "<hash>" +
         hash +
         "</hash></signature><metadata><code>INTEGER</code><name>STRING(40)</name></metadata>"
         "<rowset>" +
         rows + "</rowset></client></datapacket>";
}

void ForgetClients() {
  Transaction transaction;
  gtrlmcli.Clear();
  if (!gtrlmcli.Save() || !transaction.Commit()) throw std::runtime_error("clear");
}

const Figure kImport("import", AtMost(2.0), [] {
  // Static, so it is destroyed at program exit and not when the measure returns.
  static TemporarySite site;
  ProgramSettings.SetString(kPartnerSigningPhraseKey, "our partners' phrase");
  if (!RegisterTableDictionary()) throw std::runtime_error("tables");
  const std::string packet = SignedPacket();
  return TimeRatioWithSetup(
      [] {
        ImportPendingFiles();
        // The table was emptied before the turn, so a packet that is refused leaves the count
        // short and stops the run instead of being timed as a fast import.
        if (gtrlmcli.size() != kClients) throw std::runtime_error("not imported");
      },
      [&] {
        ForgetClients();
        site.Write("files/import/clients.002", packet);
      },
      [] {
        Transaction transaction;
        for (int code = 1; code <= kClients; ++code) {
          // The library may call this more than once after a single clearing; codes already there
          // are then updated rather than inserted twice.
          static_cast<void>(gtrlmcli.InsertOrUpdate({.code = code, .name = ClientName(code)}));
        }
        if (!gtrlmcli.Save() || !transaction.Commit()) throw std::runtime_error("commit");
      },
      [] { ForgetClients(); });
});

}  // namespace
