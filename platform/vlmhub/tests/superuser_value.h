// One value of a query as the database's superuser sees it: "NULL" for a
// null, "error" or "error <message>" when it fails or gives other than one
// row.
#pragma once

#include <libpq-fe.h>

#include <string>

namespace hub_test
{

inline std::string superuser_value(const std::string &sql)
{
  PGconn *pg = PQconnectdb("");
  std::string out = "error";
  if (PQstatus(pg) == CONNECTION_OK) {
    PGresult *result = PQexec(pg, sql.c_str());
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
      out = PQgetisnull(result, 0, 0) ? "NULL" : PQgetvalue(result, 0, 0);
    else if (PQresultStatus(result) != PGRES_TUPLES_OK)
      out = std::string("error ") + PQerrorMessage(pg);
    PQclear(result);
  }
  PQfinish(pg);
  return out;
}

} // namespace hub_test
