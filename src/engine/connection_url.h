// AliasFromUrl: an alias made from a connection URL, for a CI job that holds its database as
// DATABASE_URL rather than in an alias file. The forms are those the servers' own tools take:
//   postgresql://user:password@host:5432/db?sslmode=verify-full&sslrootcert=ca.crt
//   mariadb://user@host:3306/db?socket=/run/mysqld/mysqld.sock   (mysql:// the same)
//   sqlite:///path/file.sqlite
// User, password, host and database may be %-encoded. The parameters after "?" are the alias's
// keys in the libpq spelling: sslmode, sslrootcert, sslca, sslcert, sslkey, sslcrl, service,
// schema, host, port, socket; relative paths count from the current folder.
#pragma once

#include <string>

#include "engine/alias_config.h"

namespace rowsmith {

// The alias is named after the URL without its password, so that messages can name it. Raises
// EDBEngineError for a URL it cannot read (the message never holds the password).
AliasConfig AliasFromUrl(const std::string& url);

}  // namespace rowsmith
