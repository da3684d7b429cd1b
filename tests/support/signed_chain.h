#pragma once

// What a site's fiscal documents must show after any run: numbers 1 to n in one series, without a
// gap or a repeat, each signed over its text and the signature before it, as openssl checks it
// with the site's public key alone.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/encoding.h"
#include "network/signature_text.h"
#include "tabledb/dictionary/documents.h"

// Draws a signing key for the site in the working folder, as a new site gets one, with its public
// half beside it. Without one, a fiscal document is refused.
inline bool DrawSigningKey() {
  return std::system(
             "openssl genrsa -out config/signing-key.pem 1024 2>/dev/null && "
             "openssl rsa -in config/signing-key.pem -pubout "
             "-out config/signing-public.pem 2>/dev/null") == 0;
}

inline void ExpectUnbrokenSignedChain(std::vector<FiscalDocRef> chain, const std::string& site,
                                      const std::filesystem::path& work) {
  std::ranges::sort(chain, {},
                    [](const FiscalDocRef& row) { return std::stoi(row.invoice_number); });
  for (std::size_t index = 0; index < chain.size(); ++index) {
    EXPECT_EQ(chain[index].invoice_number, std::to_string(index + 1)) << "no gap and no repeat";
    EXPECT_EQ(chain[index].invoice_series, chain[0].invoice_series);
  }

  std::filesystem::create_directories(work);
  const std::string key = site + "/config/signing-public.pem";
  std::string previous;
  for (const FiscalDocRef& document : chain) {
    SCOPED_TRACE(document.invoice_number);
    ASSERT_EQ(document.hash.size(), kSignatureLength);
    std::ofstream(work / "text", std::ios::binary) << BuildSignatureText(document, previous);
    std::ofstream(work / "signature", std::ios::binary) << Base64Decode(document.hash);
    const std::string verify = "openssl dgst -sha1 -verify " + key + " -signature " +
                               (work / "signature").string() + " " + (work / "text").string() +
                               " >/dev/null";
    EXPECT_EQ(std::system(verify.c_str()), 0);
    previous = document.hash;
  }
}
