// Sessions of one login granting on tables of its schema at once: every
// grant succeeds (each also makes the schema reachable to the grantee,
// where PostgreSQL fails a concurrent change of the schema's rights).
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "oci_session.h"

namespace vlmoci::test::schema_grants_test {
namespace {

TEST(SchemaGrants, SessionsGrantingAtOnceAllSucceed) {
  constexpr int kSessions = 6;
  constexpr int kRounds = 8;
  run_as_superuser("DROP ROLE IF EXISTS sg_reader; CREATE ROLE sg_reader");
  std::atomic<int> failed{0};
  std::string first_failure;
  std::vector<std::thread> sessions;
  for (int s = 0; s < kSessions; ++s) {
    sessions.emplace_back([&, s] {
      OciSession session;
      if (session.logon(test_user(), test_password()) != OCI_SUCCESS) {
        ++failed;
        return;
      }
      const std::string table = "sg_items_" + std::to_string(s);
      session.execute("DROP TABLE " + table);
      if (session.execute("CREATE TABLE " + table + " (n NUMBER)") != OCI_SUCCESS) {
        ++failed;
        return;
      }
      for (int r = 0; r < kRounds; ++r) {
        for (const char* verb : {"GRANT SELECT ON ", "REVOKE SELECT ON "}) {
          const std::string sql = verb + table + (verb[0] == 'G' ? " TO " : " FROM ") + "sg_reader";
          if (session.execute(sql) != OCI_SUCCESS && failed++ == 0)
            first_failure = sql + ": " + session.error_text();
        }
      }
      session.execute("DROP TABLE " + table);
    });
  }
  for (std::thread& session : sessions) session.join();
  run_as_superuser("DROP OWNED BY sg_reader; DROP ROLE IF EXISTS sg_reader");
  EXPECT_EQ(failed.load(), 0) << first_failure;
}

}  // namespace
}  // namespace vlmoci::test::schema_grants_test
