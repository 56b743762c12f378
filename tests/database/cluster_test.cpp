// The throwaway cluster started by scripts/pg-cluster answers through libpq.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection connect_from_environment()
{
  return Connection(PQconnectdb(""), &PQfinish);
}

TEST(Cluster, AnswersSelectOne)
{
  Connection conn = connect_from_environment();
  ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());

  Result res(PQexec(conn.get(), "SELECT 1"), &PQclear);
  ASSERT_EQ(PQresultStatus(res.get()), PGRES_TUPLES_OK);
  EXPECT_STREQ(PQgetvalue(res.get(), 0, 0), "1");
}

TEST(Cluster, HasOrafceAvailable)
{
  Connection conn = connect_from_environment();
  ASSERT_EQ(PQstatus(conn.get()), CONNECTION_OK) << PQerrorMessage(conn.get());

  Result res(PQexec(conn.get(),
               "SELECT count(*) FROM pg_available_extensions WHERE name = 'orafce'"),
      &PQclear);
  ASSERT_EQ(PQresultStatus(res.get()), PGRES_TUPLES_OK);
  EXPECT_STREQ(PQgetvalue(res.get(), 0, 0), "1");
}

TEST(Cluster, ListensOnLoopbackWithPasswordCheck)
{
  const char* port = std::getenv("PGPORT");
  ASSERT_NE(port, nullptr);
  std::string conninfo = std::string("host=127.0.0.1 port=") + port +
                         " user=postgres password=not-the-password";
  Connection conn(PQconnectdb(conninfo.c_str()), &PQfinish);
  EXPECT_EQ(PQstatus(conn.get()), CONNECTION_BAD);
}

} // namespace
