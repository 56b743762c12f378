// What test programs do as the cluster's superuser, and random texts for the
// names and passwords they make.
#pragma once

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vlmdb::test
{

// `bytes` random bytes as upper-case hexadecimal digits.
inline std::string random_hex(int bytes)
{
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::string hex;
  for (int i = 0; i < bytes; ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", static_cast<unsigned char>(random.get()));
    hex += two;
  }
  return hex;
}

// The superuser's password, as the runner's password file (PGPASSFILE)
// keeps it; "" when it names none.
inline std::string superuser_password()
{
  const char *path = std::getenv("PGPASSFILE");
  std::ifstream file(path != nullptr ? path : "");
  const std::string marker = ":postgres:";
  for (std::string line; std::getline(file, line);) {
    if (const size_t at = line.find(marker); at != std::string::npos)
      return line.substr(at + marker.size());
  }
  return "";
}

// Runs a statement as the superuser in the named database (empty: the
// environment's); the first value of the first row, "" for none, "error: ..."
// on failure.
inline std::string superuser_in(const std::string &database, const std::string &sql)
{
  const char *keys[] = {"dbname", nullptr};
  const char *values[] = {database.c_str(), nullptr};
  PGconn *pg = database.empty() ? PQconnectdb("") : PQconnectdbParams(keys, values, 1);
  PQsetNoticeProcessor(
      pg, [](void *, const char *) {}, nullptr);
  std::string out;
  PGresult *result = PQexec(pg, sql.c_str());
  const auto status = PQresultStatus(result);
  if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
    out = PQgetvalue(result, 0, 0);
  else if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    out = std::string("error: ") + PQerrorMessage(pg);
  PQclear(result);
  PQfinish(pg);
  return out;
}

// Drops a database a test made, from `from` (its pipes go with it); the
// sessions still connected to it are ended.
inline void drop_database(const std::string &from, const std::string &name)
{
  superuser_in(from, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
}

} // namespace vlmdb::test
