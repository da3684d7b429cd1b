/*
 * Tests a store of named integers and doubles that terminals share: setting and reading,
 * broadcasting, receiving, and keeping the values in a file. Messages and the file use the same
 * entry layout, which Body() builds by hand, so the expected bytes do not come from the code under
 * test. Broadcasts are collected in `sent`, where a test can see both what went out and what did
 * not.
 */
#include "tabledb/shared_values.h"

#include <gmock/gmock.h>

#include "support/temporary_site.h"
#include "tabledb/replication.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// What a terminal that shares values with this one would be sent.
class SharedValues : public testing::Test {
 protected:
  SharedValues() {
    Replication().send_shared_value = [this](ByteSpan body) { sent.emplace_back(AsText(body)); };
  }
  // The hook captures this fixture, so it must not stay behind once the fixture is gone.
  ~SharedValues() override { Replication().send_shared_value = nullptr; }

  // An entry is the name padded with zero bytes to 16, one length byte, then the value: an integer
  // entry takes 16 + 1 + 4 = 21 bytes, a double 25.
  static std::string Body(std::string_view name, std::string_view value) {
    std::string body(name);
    body.resize(16, '\0');
    body += static_cast<char>(value.size());
    body += value;
    return body;
  }

  TemporarySite site;
  std::vector<std::string> sent;
};

TEST_F(SharedValues, KeepIntegersAndDoublesByNameAndReadZeroForOthers) {
  SetSharedInt("UME000012", 7, Broadcast::kNo);
  SetSharedDouble("Oferta12", 12.5, Broadcast::kNo);
  SetSharedInt("UME000012", 9, Broadcast::kNo);

  EXPECT_EQ(GetSharedInt("UME000012"), 9);
  EXPECT_EQ(GetSharedDouble("Oferta12"), 12.5);
  // The double getter also reads a value stored as an integer.
  EXPECT_EQ(GetSharedDouble("UME000012"), 9.0);
  // Case counts in a name, so this is another name and reads as zero.
  EXPECT_EQ(GetSharedInt("ume000012"), 0);
  EXPECT_EQ(GetSharedDouble("Oferta13"), 0.0);
  EXPECT_THAT(sent, IsEmpty());
}

// A name cut to its fifteen characters would overwrite the value of another name.
TEST_F(SharedValues, NameLongerThanFifteenIsNeitherStoredNorFound) {
  // Exactly fifteen characters, the longest name taken. The next one has sixteen, and is not
  // broadcast either.
  SetSharedInt("xmlrpc_SD_abcde", 1, Broadcast::kYes);
  SetSharedInt("xmlrpc_SD_abcdef", 2, Broadcast::kYes);

  EXPECT_EQ(GetSharedInt("xmlrpc_SD_abcde"), 1);
  EXPECT_EQ(GetSharedInt("xmlrpc_SD_abcdef"), 0);
  EXPECT_THAT(sent, ElementsAre(Body("xmlrpc_SD_abcde", std::string("\1\0\0\0", 4))));
}

TEST_F(SharedValues, BroadcastSendsNameLengthAndValueAndReceivedOnesGoNoFurther) {
  SetSharedInt("CHARTTIPO", -2, Broadcast::kYes);
  SetSharedDouble("FCaixa", 0.5, Broadcast::kYes);
  // Values travel with the low byte first: -2 is FE FF FF FF, and 0.5, whose bits are
  // 0x3FE0000000000000, ends in E0 3F.
  ASSERT_THAT(sent, ElementsAre(Body("CHARTTIPO", "\xFE\xFF\xFF\xFF"),
                                Body("FCaixa", std::string("\0\0\0\0\0\0\xE0\x3F", 8))));

  OnSharedValueMessage(AsBytes(Body("DeliveryTime", std::string("\x2D\0\0\0", 4))));
  OnSharedValueMessage(AsBytes(Body("FCaixa_3", std::string("\0\0\0\0\0\0\x04\x40", 8))));

  EXPECT_EQ(GetSharedInt("DeliveryTime"), 45);
  EXPECT_EQ(GetSharedDouble("FCaixa_3"), 2.5);
  // Still the two from above: sending received values on would make terminals echo one another.
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(SharedValues, MalformedMessagesChangeNothing) {
  SetSharedInt("UVT000001", 1, Broadcast::kNo);
  // In turn: a value of 3 bytes, one of 9, an empty name, a length of 4 with one byte following,
  // and a body that ends inside the name field.
  for (const std::string& body :
       {Body("UVT000001", std::string("\2\0\0", 3)), Body("UVT000001", std::string(9, '\2')),
        Body("", std::string("\2\0\0\0", 4)), std::string("UVT000001\0\0\0\0\0\0\0\4\2", 18),
        std::string("UVT000001")}) {
    OnSharedValueMessage(AsBytes(body));
  }
  EXPECT_EQ(GetSharedInt("UVT000001"), 1);
}

TEST_F(SharedValues, AreKeptAcrossRestartsInTheServersFile) {
  site.Write("files/data/shared.dat", Body("REPORT_DI", std::string("\x10\x27\0\0", 4)) +
                                          Body("Oferta7", std::string("\0\0\0\0\0\0\x24\x40", 8)));
  ASSERT_TRUE(LoadSharedValues());
  // 0x2710 is 10000. The length of the value tells its type: 4 bytes for an integer, 8 for a
  // double.
  EXPECT_EQ(GetSharedInt("REPORT_DI"), 10000);
  EXPECT_EQ(GetSharedDouble("Oferta7"), 10.0);

  SetSharedInt("REPORT_DF", 3, Broadcast::kNo);
  ASSERT_TRUE(SaveSharedValues());
  // Entries are written in name order, so REPORT_DF, set last, comes before REPORT_DI.
  EXPECT_EQ(site.Read("files/data/shared.dat"),
            Body("Oferta7", std::string("\0\0\0\0\0\0\x24\x40", 8)) +
                Body("REPORT_DF", std::string("\3\0\0\0", 4)) +
                Body("REPORT_DI", std::string("\x10\x27\0\0", 4)));
}

TEST_F(SharedValues, DamagedFileKeepsTheValuesBeforeTheDamage) {
  // The second entry has a two-byte value, which is neither an integer nor a double.
  site.Write("files/data/shared.dat",
             Body("MMA001", std::string("\5\0\0\0", 4)) + Body("MMP001", std::string("\5\0", 2)));
  EXPECT_FALSE(LoadSharedValues());
  EXPECT_EQ(GetSharedInt("MMA001"), 5);
  EXPECT_EQ(GetSharedInt("MMP001"), 0);
}

TEST_F(SharedValues, MissingFileIsNoValues) {
  EXPECT_TRUE(LoadSharedValues());
  EXPECT_EQ(GetSharedInt("MMA001"), 0);
  // With nothing to keep, saving succeeds without creating a file.
  EXPECT_TRUE(SaveSharedValues());
  EXPECT_FALSE(site.Has("files/data/shared.dat"));
}

}  // namespace
