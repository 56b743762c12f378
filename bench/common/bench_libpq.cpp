#include "bench_libpq.h"

#include <cctype>
#include <string>

#include "bench_login.h"

namespace bench
{

PGconn *libpq_in_schema_of(const char *user)
{
  PGconn *pg = PQconnectdb("");
  if (PQstatus(pg) != CONNECTION_OK)
    fail(std::string("libpq: ") + PQerrorMessage(pg));
  std::string schema(user);
  for (char &c : schema)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const char *schema_value[] = {schema.c_str()};
  PGresult *path = PQexecParams(pg, "SELECT set_config('search_path', $1, false)", 1, nullptr,
                                schema_value, nullptr, nullptr, 0);
  if (PQresultStatus(path) != PGRES_TUPLES_OK)
    fail(std::string("libpq search path: ") + PQerrorMessage(pg));
  PQclear(path);
  return pg;
}

} // namespace bench
