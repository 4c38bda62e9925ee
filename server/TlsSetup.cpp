/*
 * Prepares an OpenSSL context step by step and stops at the first file or key that fails, with
 * Fail wording the reason. PackServer::Create runs Configure as the set-up callback of httplib's
 * SSLServer, where a false result makes the server invalid.
 */
#include "server/TlsSetup.h"

#include <openssl/err.h>
#include <openssl/x509.h>

namespace {

bool Fail(std::string* error, std::string why) {
    const unsigned long code = ERR_get_error();
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        why += " (" + std::string(text) + ")";
    }
    // Only the oldest error is reported; the others must not linger on this thread's queue for a
    // later call to find.
    ERR_clear_error();
    if (error) *error = std::move(why);
    return false;
}

} // namespace

bool TlsSetup::Configure(SSL_CTX& context, const std::filesystem::path& cert, const std::filesystem::path& key,
                         std::string* error) {
    ERR_clear_error();
    SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION);
    SSL_CTX_set_options(&context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(&context, cert.c_str()) != 1)
        return Fail(error, "cannot read the certificate " + cert.string());
    // An encrypted key would otherwise ask for its pass phrase on the terminal.
    SSL_CTX_set_default_passwd_cb(&context, [](char*, int, int, void*) { return 0; });
    if (SSL_CTX_use_PrivateKey_file(&context, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        // OpenSSL compares the key with the certificate already loaded, so the certificate must
        // come first. Peeking leaves the error queued for Fail.
        if (ERR_GET_REASON(ERR_peek_last_error()) == X509_R_KEY_VALUES_MISMATCH)
            return Fail(error, "the key " + key.string() + " does not belong to the certificate " + cert.string());
        return Fail(error, "cannot read the key " + key.string());
    }
    if (SSL_CTX_check_private_key(&context) != 1)
        return Fail(error, "the key " + key.string() + " does not belong to the certificate " + cert.string());
    return true;
}
