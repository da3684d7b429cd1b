#pragma once

#include <optional>
#include <string>
#include <string_view>

// The signature of a fiscal document: RSA with a 1024-bit key over SHA-1 (PKCS#1 v1.5), as 172
// characters of base64. The key is this machine's PEM file named by the setting SigningKey, by
// default config/signing-key.pem, and is read once. Without a usable key there is no signature, and
// the log says why.
[[nodiscard]] std::optional<std::string> SignFiscalDocument(std::string_view text);
// The key's file as the settings name it.
std::string SigningKeyPath();
