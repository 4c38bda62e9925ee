/*
 * Checks how ServerOptions::Parse turns an argument list into settings, without starting a server.
 * Accepted lists are compared field by field, including the defaults for what was left out.
 * Refused lists must give no result and put the reason in the error string.
 */
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerOptionsTest, ReadsEverySetting) {
    std::string error;
    // The IPv6 host loses its brackets, so [::1]:9443 becomes host ::1 and port 9443. Both
    // trailing slashes of the public address are dropped.
    const auto o = ServerOptions::Parse({"--packs", "/p", "--content", "/c", "--listen", "[::1]:9443", "--cert", "c.pem",
                                         "--key", "k.pem", "--public-base-url", "https://cdn.example/x//",
                                         "--read-timeout", "7", "--threads", "16"},
                                        &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->packs, "/p");
    EXPECT_EQ(o->content, "/c");
    EXPECT_EQ(o->host, "::1");
    EXPECT_EQ(o->port, 9443);
    EXPECT_EQ(o->cert, "c.pem");
    EXPECT_EQ(o->key, "k.pem");
    EXPECT_EQ(o->publicBaseUrl, "https://cdn.example/x");
    EXPECT_EQ(o->readTimeoutSeconds, 7);
    EXPECT_EQ(o->threads, 16);
    EXPECT_FALSE(o->plainHttp);

    const auto plain = ServerOptions::Parse({"--packs", "/p", "--plain-http"}, &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->host, "127.0.0.1");
    EXPECT_EQ(plain->port, 8443);
    // A build's server reads this tree's tables; the installed one's is checked by the package test.
    EXPECT_EQ(plain->content, ServerOptions::DefaultContentFolder());
    // Ties the default to a known folder, as the line above only shows that Parse and
    // DefaultContentFolder agree.
    EXPECT_EQ(plain->content, std::filesystem::path(LUMIVEX_SOURCE_DIR) / "content");
}

TEST(ServerOptionsTest, VersionNeedsNoOtherSetting) {
    std::string error;
    const auto o = ServerOptions::Parse({"--version"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->version);
}

TEST(ServerOptionsTest, RefusesBadValuesWithTheReason) {
    // Acceptable on its own, so a refusal below can only come from the extra arguments.
    const std::vector<std::string> base = {"--packs", "/p", "--plain-http"};
    struct Case {
        std::vector<std::string> extra;
        const char* message;
    };
    // Port 70000 is above the limit of 65535. Without brackets, ::1:8443 is ambiguous, since 8443
    // could be the last group of the address. The final case ends the list right after the
    // option's name.
    for (const Case& c : std::vector<Case>{
             {{"--listen", "8443"}, "--listen needs HOST:PORT"},
             {{"--listen", "127.0.0.1:70000"}, "--listen needs HOST:PORT"},
             {{"--listen", "127.0.0.1:"}, "--listen needs HOST:PORT"},
             {{"--listen", "::1:8443"}, "--listen needs HOST:PORT"},
             {{"--public-base-url", "ftp://x"}, "--public-base-url needs"},
             {{"--public-base-url", "https://x/?a=b"}, "--public-base-url needs"},
             {{"--read-timeout", "0"}, "--read-timeout needs"},
             {{"--threads", "lots"}, "--threads needs"},
             {{"--cert", "c.pem"}, "--plain-http takes no --cert"},
             {{"--listen"}, "--listen needs a value"},
         }) {
        std::vector<std::string> args = base;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // A fresh string for each case, so a message left by an earlier one can't satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ServerOptions::Parse(args, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
