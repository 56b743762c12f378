// The throwaway cluster started by scripts/pg-cluster answers through libpq.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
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

// No role is trusted: the superuser too gives its password, on the socket
// as on the loopback port; the runner's password file holds it for both.
TEST(Cluster, EveryLoginGivesItsPasswordOnEverySocket)
{
  const char *socket = std::getenv("PGHOST");
  const char *port = std::getenv("PGPORT");
  ASSERT_NE(socket, nullptr);
  ASSERT_NE(port, nullptr);
  const struct {
    std::string password_setting;
    ConnStatusType expected;
  } cases[] = {
      {"password=not-the-password", CONNECTION_BAD},
      {"passfile=/dev/null", CONNECTION_BAD}, // no password at all
      {"", CONNECTION_OK},                    // the runner's password file
  };
  for (const char *host : {socket, "127.0.0.1"}) {
    for (const auto &c : cases) {
      const std::string conninfo = std::string("host='") + host + "' port=" + port +
                                   " dbname=postgres user=postgres " + c.password_setting;
      Connection conn(PQconnectdb(conninfo.c_str()), &PQfinish);
      EXPECT_EQ(PQstatus(conn.get()), c.expected) << conninfo << ": " << PQerrorMessage(conn.get());
    }
  }
}

} // namespace
