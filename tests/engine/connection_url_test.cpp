#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/connection_url.h"
#include "engine/database_errors.h"

namespace rowsmith::test {
namespace {

TEST(ConnectionUrlTest, UrlsBecomeAliases) {
    const std::string here = std::filesystem::current_path().string();
    static const struct {
        const char* url;
        const char* driver;
        const char* user;
        const char* password;  // nullptr: none given
        const char* host;
        const char* port;
        const char* database;
    } cases[] = {
        {"postgresql://tester@db.example.org:5432/sales", "POSTGRESQL", "tester", nullptr,
         "db.example.org", "5432", "sales"},
        {"postgres://tester:p%40ss:word@db.example.org/sales", "POSTGRESQL", "tester", "p@ss:word",
         "db.example.org", "", "sales"},
        {"postgresql:///sales?host=/run/postgresql&port=5433", "POSTGRESQL", "", nullptr,
         "/run/postgresql", "5433", "sales"},
        {"postgresql://%2Frun%2Fpostgresql/sales", "POSTGRESQL", "", nullptr, "/run/postgresql", "",
         "sales"},
        {"postgresql://[::1]:5432/my%20db", "POSTGRESQL", "", nullptr, "::1", "5432", "my db"},
        {"mariadb://root@localhost/shop?socket=/tmp/my.sock", "MARIADB", "root", nullptr,
         "localhost", "", "shop"},
        {"MySQL://tester:@db.example.org:3307/shop", "MYSQL", "tester", "", "db.example.org",
         "3307", "shop"},
        {"postgresql://", "POSTGRESQL", "", nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const AliasConfig alias = AliasFromUrl(c.url);
        EXPECT_EQ(alias.driver, c.driver);
        EXPECT_EQ(alias.user, c.user);
        EXPECT_EQ(alias.password.has_value(), c.password != nullptr);
        if (c.password != nullptr && alias.password) {
            EXPECT_EQ(*alias.password, c.password);
            // Messages name the alias: the password stays out of the name.
            EXPECT_EQ(alias.name.find(std::string(":") + c.password + "@"), std::string::npos)
                << alias.name;
        }
        EXPECT_EQ(alias.host, c.host);
        EXPECT_EQ(alias.port, c.port);
        EXPECT_EQ(alias.database, c.database);
        EXPECT_EQ(alias.configFolder, here);
    }
    EXPECT_EQ(AliasFromUrl("postgres://tester:secret@db.example.org/sales?sslmode=require").name,
              "postgres://tester@db.example.org/sales?sslmode=require");
}

TEST(ConnectionUrlTest, ParametersAreAliasKeys) {
    const AliasConfig pg = AliasFromUrl(
        "postgresql://tester@db.example.org/sales?sslmode=verify-full&sslrootcert=certs/ca.crt&"
        "sslcert=/etc/c.crt&sslkey=/etc/c.key&sslcrl=/etc/c.crl&schema=stock&service=staging");
    const std::string here = std::filesystem::current_path().string();
    EXPECT_EQ(pg.sslMode, "verify-full");
    EXPECT_EQ(pg.sslRootCert, here + "/certs/ca.crt");
    EXPECT_EQ(pg.sslCert, "/etc/c.crt");
    EXPECT_EQ(pg.sslKey, "/etc/c.key");
    EXPECT_EQ(pg.sslCrl, "/etc/c.crl");
    EXPECT_EQ(pg.schema, "stock");
    EXPECT_EQ(pg.service, "staging");
    const AliasConfig my = AliasFromUrl("mariadb://shop?SSLCA=%2Fetc%2Fca.crt&sslmode=require");
    EXPECT_EQ(my.sslCa, "/etc/ca.crt");
    EXPECT_EQ(my.host, "shop");
    const AliasConfig sqlite = AliasFromUrl("sqlite:///var/lib/test%20data/shop.sqlite");
    EXPECT_EQ(sqlite.driver, "SQLITE");
    EXPECT_EQ(sqlite.path, "/var/lib/test data/shop.sqlite");
}

TEST(ConnectionUrlTest, UnreadableUrlsAreRefusedWithoutThePassword) {
    static const struct {
        const char* url;
        const char* error;
    } cases[] = {
        {"https://db.example.org/sales",
         "A connection URL begins with postgresql://, mariadb://, mysql:// or sqlite://"},
        {"db.example.org",
         "A connection URL begins with postgresql://, mariadb://, mysql:// or "
         "sqlite://"},
        {"sqlite://relative.sqlite",
         "A SQLite connection URL names its file as sqlite:///path/file"},
        {"sqlite:///", "A SQLite connection URL names its file as sqlite:///path/file"},
        {"postgresql://tester:se%2xret@host/db",
         "The connection URL has a broken %-escape in its password"},
        {"postgresql://tester:secret@host/db?sslmod=require",
         "The connection URL has an unknown parameter 'sslmod'"},
        {"postgresql://host/db%4", "The connection URL has a broken %-escape in its database name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        try {
            AliasFromUrl(c.url);
            ADD_FAILURE() << "accepted";
        } catch (const EDBEngineError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

}  // namespace
}  // namespace rowsmith::test
