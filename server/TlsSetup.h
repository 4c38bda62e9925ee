#pragma once
#include <filesystem>
#include <string>

#include <openssl/ssl.h>

// The server's TLS context: TLS 1.2 or later, the certificate chain and its key from files, and the key
// checked against the certificate, so a wrong or damaged key stops the start with a clear reason.
class TlsSetup {
public:
    static bool Configure(SSL_CTX& context, const std::filesystem::path& cert, const std::filesystem::path& key,
                          std::string* error);
};
