// Where a connect string leads: the PostgreSQL server and database behind
// an Oracle connect string (alias).
//
// An alias is looked up, case-insensitively, first in the environment
// variable VLM_PGCONNECT_<ALIAS> (letters upper-cased, other characters
// than letters and digits as "_"), then in the file
// $VLMHOME/etc/pgconnect.conf, whose lines read "alias = conninfo"
// ("#" starts a comment). The value is a libpq connection string without
// user or password: those come from the login. An empty connect string
// stands for the value of TWO_TASK and, without it, for the local database
// of the libpq environment (PGHOST, PGPORT, PGDATABASE).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ora_error.h"

namespace vlmoci {

struct ConnectTarget {
  std::vector<std::pair<std::string, std::string>> settings;  // libpq keyword, value
};

// 0 on success; ORA-12154 for an unknown alias or an unusable setting.
OraError resolve_connect_string(std::string_view connect_string, ConnectTarget& target);

}  // namespace vlmoci
