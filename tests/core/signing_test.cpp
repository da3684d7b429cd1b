/*
 * Checks the signing of documents against the openssl program, and the digest functions against
 * known values. Keys are made inside a temporary site, SignFiscalDocument finds its key there by a
 * relative path, and openssl then verifies the signature with the public half.
 */
#include "core/signing.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/digest.h"
#include "core/encoding.h"
#include "core/settings.h"
#include "support/temporary_site.h"

namespace {

// True if the command ends with status 0. Its paths are relative, so it works in whatever
// directory is current, and its output is thrown away.
bool OpenSsl(const std::string& arguments) {
  return std::system(("openssl " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(Signing, OpenSslAcceptsTheSignature) {
  const TemporarySite site;
  ASSERT_TRUE(OpenSsl("genrsa -out config/signing-key.pem 1024"));
  ASSERT_TRUE(OpenSsl("rsa -in config/signing-key.pem -pubout -out public.pem"));
  const std::string text = "2026-12-26;2026-12-26T20:15:00;FS 1/1;12.50;";

  const std::string signature = SignFiscalDocument(text).value();

  // A 1024-bit RSA signature has 128 bytes, which Base64 writes as 43 groups of 4 characters.
  EXPECT_EQ(signature.size(), 172u);
  site.Write("signature", Base64Decode(signature));
  site.Write("text", text);
  site.Write("forged", text + "0");
  EXPECT_TRUE(OpenSsl("dgst -sha1 -verify public.pem -signature signature text"));
  // Fails for the changed text alone, as the same command has just accepted the right one.
  EXPECT_FALSE(OpenSsl("dgst -sha1 -verify public.pem -signature signature forged"));
}

TEST(Signing, NeedsAUsableKeyAndReadsItOnce) {
  const TemporarySite site;
  ProgramSettings.SetString("SigningKey", "key.pem");
  EXPECT_FALSE(SignFiscalDocument("text"));
  // Tries bytes that are no key, a key that is too short and a key locked by a passphrase.
  for (const char* unusable : {"rand -out key.pem 100", "genrsa -out key.pem 512",
                               "genrsa -aes128 -passout pass:secret -out key.pem 1024"}) {
    ASSERT_TRUE(OpenSsl(unusable));
    EXPECT_FALSE(SignFiscalDocument("text")) << unusable;
  }

  // A usable key is picked up after the failures, so a failed attempt is not remembered.
  ASSERT_TRUE(OpenSsl("genrsa -out key.pem 1024"));
  const std::string signature = SignFiscalDocument("text").value();
  site.Write("key.pem", "");
  // The file is empty by now, so the key must come from memory. RSA signatures of this kind hold
  // nothing random, so the same text gives the same signature.
  EXPECT_EQ(SignFiscalDocument("text"), signature);
}

TEST(Digest, MatchesThePublishedValues) {
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  Md5Context pieces = Md5Init();
  Md5Update(pieces, AsBytes("a"));
  Md5Update(pieces, AsBytes("bc"));
  EXPECT_EQ(Md5DigestToHex(Md5Final(pieces)), Md5Hex("abc"));
  EXPECT_EQ(Md5DigestToHex(Md5Final(pieces)), Md5Hex("")) << "a finished context starts again";
  // The second argument carries on from an earlier checksum, so the two pieces together give the
  // checksum of "123456789".
  EXPECT_EQ(Crc32OfBuffer(AsBytes("6789"), Crc32OfBuffer(AsBytes("12345"))), 0xCBF43926);
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
