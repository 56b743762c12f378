// DBMS_LOCK and DBMS_PIPE between sessions: waits, private pipes, a
// cancelled wait, and the pipes of a dropped database.
#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "administrator_login.h"
#include "oci_session.h"

namespace vlmoci::test::builtin_packages_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The first value a statement of the superuser gives in `database` (empty:
// the environment's), "" for none, "error: ..." on failure.
std::string superuser_value(const std::string& sql, const std::string& database = "") {
  const char* keys[] = {"dbname", nullptr};
  const char* values[] = {database.c_str(), nullptr};
  std::unique_ptr<PGconn, decltype(&PQfinish)> pg(
      database.empty() ? PQconnectdb("") : PQconnectdbParams(keys, values, 1), PQfinish);
  PQsetNoticeProcessor(pg.get(), [](void*, const char*) {}, nullptr);
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(pg.get(), sql.c_str()), PQclear);
  const auto status = PQresultStatus(result.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
    return std::string("error: ") + PQerrorMessage(pg.get());
  return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

class BuiltinPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    a.logon_test_user();
    b.logon_test_user();
  }
  // Pipes outlive their sessions: each test removes those it made.
  void TearDown() override {
    for (const char* pipe : {"Velmor_TestPipe", "Velmor_PurgedPipe"}) {
      b.query(std::string("SELECT DBMS_PIPE.REMOVE_PIPE('") + pipe + "') FROM DUAL");
    }
  }

  OciSession a, b;
};

TEST_F(BuiltinPackages, ExclusiveLockTimesOutInTheOtherSessionUntilTheHolderEnds) {
  const std::string id = std::to_string(100000 + getpid() % 100000);
  const std::string request = "SELECT DBMS_LOCK.REQUEST(" + id + ", DBMS_LOCK.X_MODE, ";
  EXPECT_EQ(a.query(request + "0) FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(a.query(request + "0) FROM DUAL"), (Rows{{"4"}}));  // already held
  EXPECT_EQ(b.query(request + "0) FROM DUAL"), (Rows{{"1"}}));
  EXPECT_EQ(b.query(request + "0.2) FROM DUAL"), (Rows{{"1"}}));
  EXPECT_EQ(b.query("SELECT DBMS_LOCK.REQUEST(" + id + ", DBMS_LOCK.S_MODE, 0) FROM DUAL"),
            (Rows{{"1"}}));
  // The lock outlives A's transactions and goes with its session.
  ASSERT_EQ(OCITransCommit(a.svc, a.err, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.query(request + "0) FROM DUAL"), (Rows{{"1"}}));
  ASSERT_EQ(OCISessionEnd(a.svc, a.err, a.session, OCI_DEFAULT), OCI_SUCCESS);
  EXPECT_EQ(b.query(request + "5) FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_LOCK.RELEASE(" + id + "), DBMS_LOCK.RELEASE(" + id + ") FROM DUAL"),
            (Rows{{"0", "4"}}));
}

TEST_F(BuiltinPackages, LockRequestsCheckTheirArguments) {
  EXPECT_EQ(a.query("SELECT DBMS_LOCK.REQUEST(5, 7, 0), DBMS_LOCK.REQUEST(-1, 6, 0), "
                    "DBMS_LOCK.REQUEST('no handle', 6, 0), DBMS_LOCK.RELEASE('no handle') FROM DUAL"),
            (Rows{{"3", "3", "5", "5"}}));
}

TEST_F(BuiltinPackages, SharedLocksAdmitEachOtherButNoExclusiveOne) {
  const std::string id = std::to_string(200000 + getpid() % 100000);
  EXPECT_EQ(a.query("SELECT DBMS_LOCK.REQUEST(" + id + ", DBMS_LOCK.S_MODE, 0) FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_LOCK.REQUEST(" + id + ", DBMS_LOCK.S_MODE, 0) FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_LOCK.RELEASE(" + id + ") FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_LOCK.REQUEST(" + id + ", DBMS_LOCK.X_MODE, 0) FROM DUAL"), (Rows{{"1"}}));
}

TEST_F(BuiltinPackages, PipeMessageIsReceivedOnceWithItsItemsInOrder) {
  const std::string pipe = "'Velmor_TestPipe'";
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.PACK_MESSAGE(90), DBMS_PIPE.PACK_MESSAGE(20), "
                    "DBMS_PIPE.PACK_MESSAGE('range'), DBMS_PIPE.SEND_MESSAGE(" + pipe + ", 4) FROM DUAL"),
            (Rows{{"", "", "", "0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE(" + pipe + ", 0) FROM DUAL"), (Rows{{"0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.UNPACK_MESSAGE_NUMBER(), DBMS_PIPE.UNPACK_MESSAGE_NUMBER(), "
                    "DBMS_PIPE.UNPACK_MESSAGE_TEXT() FROM DUAL"),
            (Rows{{"90", "20", "range"}}));
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE(" + pipe + ", 0) FROM DUAL"), (Rows{{"1"}}));
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE(" + pipe + ", 0) FROM DUAL"), (Rows{{"1"}}));
}

TEST_F(BuiltinPackages, PurgedPipeHasNoMessage) {
  const std::string pipe = "'Velmor_PurgedPipe'";
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.PACK_MESSAGE(1), DBMS_PIPE.SEND_MESSAGE(" + pipe + ", 4) FROM DUAL"),
            (Rows{{"", "0"}}));
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.PURGE(" + pipe + ") FROM DUAL"), (Rows{{""}}));
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE(" + pipe + ", 0) FROM DUAL"), (Rows{{"1"}}));
}

TEST_F(BuiltinPackages, ReceiveWaitsForTheMessageAnotherSessionSends) {
  const auto start = Clock::now();
  auto received = std::async(std::launch::async, [&] {
    return b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 20), "
                   "DBMS_PIPE.UNPACK_MESSAGE_TEXT() FROM DUAL");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.PACK_MESSAGE('late'), "
                    "DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 0) FROM DUAL"),
            (Rows{{"", "0"}}));
  EXPECT_EQ(received.get(), (Rows{{"0", "late"}}));
  EXPECT_LT(seconds_since(start), 5.0);
}

TEST_F(BuiltinPackages, SendWaitsForRoomUntilAnotherSessionReceivesOrItsTimeEnds) {
  // One message of a number 1 takes five bytes: the pipe holds one.
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.CREATE_PIPE('Velmor_TestPipe', 5), "
                    "DBMS_PIPE.PACK_MESSAGE(1), DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 0, 5) "
                    "FROM DUAL"),
            (Rows{{"0", "", "0"}}));
  auto start = Clock::now();
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.PACK_MESSAGE(2), "
                    "DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 1, 5) FROM DUAL"),
            (Rows{{"", "1"}}));
  EXPECT_GE(seconds_since(start), 0.9);
  start = Clock::now();
  auto sent = std::async(std::launch::async, [&] {
    return a.query("SELECT DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 20, 5) FROM DUAL");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 0), "
                    "DBMS_PIPE.UNPACK_MESSAGE_NUMBER() FROM DUAL"),
            (Rows{{"0", "1"}}));
  EXPECT_EQ(sent.get(), (Rows{{"0"}}));
  EXPECT_LT(seconds_since(start), 5.0);
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 0), "
                    "DBMS_PIPE.UNPACK_MESSAGE_NUMBER() FROM DUAL"),
            (Rows{{"0", "2"}}));
}

TEST_F(BuiltinPackages, ACancelledWaitAnswersThreeAndTheSessionGoesOn) {
  const std::string pid = b.query("SELECT pg_backend_pid() FROM DUAL").at(0).at(0);
  const auto start = Clock::now();
  auto received = std::async(std::launch::async, [&] {
    return b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 30) FROM DUAL");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(superuser_value("SELECT pg_cancel_backend(" + pid + ")"), "t");
  EXPECT_EQ(received.get(), (Rows{{"3"}}));
  EXPECT_LT(seconds_since(start), 5.0);
  EXPECT_EQ(b.query("SELECT 1 FROM DUAL"), (Rows{{"1"}}));
}

TEST_F(BuiltinPackages, APrivatePipeServesItsOwnerAlone) {
  OciSession v;
  ASSERT_EQ(v.logon_external("VLM"), OCI_SUCCESS) << v.error_text();
  EXPECT_EQ(a.query("SELECT DBMS_PIPE.CREATE_PIPE('Velmor_TestPipe'), DBMS_PIPE.PACK_MESSAGE(5), "
                    "DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 0) FROM DUAL"),
            (Rows{{"0", "", "0"}}));
  for (const char* sql : {"SELECT DBMS_PIPE.SEND_MESSAGE('Velmor_TestPipe', 0) FROM DUAL",
                          "SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 0) FROM DUAL",
                          "SELECT DBMS_PIPE.CREATE_PIPE('Velmor_TestPipe') FROM DUAL",
                          "SELECT DBMS_PIPE.PURGE('Velmor_TestPipe') FROM DUAL",
                          "SELECT DBMS_PIPE.REMOVE_PIPE('Velmor_TestPipe') FROM DUAL"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(v.execute(sql), OCI_ERROR);
    EXPECT_EQ(v.error_code(), 23322);
  }
  // The owner's other session still finds the message.
  EXPECT_EQ(b.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_TestPipe', 0), "
                    "DBMS_PIPE.UNPACK_MESSAGE_NUMBER() FROM DUAL"),
            (Rows{{"0", "5"}}));
  // A public pipe of the same user serves the other.
  ASSERT_EQ(a.execute("DECLARE s INTEGER; BEGIN s := DBMS_PIPE.CREATE_PIPE('Velmor_PurgedPipe', "
                      "8192, FALSE); DBMS_PIPE.PACK_MESSAGE(6); s := "
                      "DBMS_PIPE.SEND_MESSAGE('Velmor_PurgedPipe', 0); END;"),
            OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(v.query("SELECT DBMS_PIPE.RECEIVE_MESSAGE('Velmor_PurgedPipe', 0), "
                    "DBMS_PIPE.UNPACK_MESSAGE_NUMBER() FROM DUAL"),
            (Rows{{"0", "6"}}));
}

TEST(DatabasePipes, ThePipesOfADroppedDatabaseGoWithIt) {
  // A database of its own with DBMS_PIPE's send from this database's module.
  const std::string name = "vlm_pipes_" + std::to_string(getpid());
  const std::string module = superuser_value(
      "SELECT probin FROM pg_proc WHERE oid = "
      "'dbms_pipe.send_message(text, integer, integer)'::regprocedure");
  ASSERT_EQ(module.rfind('/', 0), 0u) << module;
  ASSERT_EQ(superuser_value("CREATE DATABASE " + name), "");
  ASSERT_EQ(superuser_value("CREATE FUNCTION send(text, integer, integer) RETURNS integer "
                            "LANGUAGE c AS '" + module + "', 'vlmoci_pipe_send'",
                            name),
            "");
  EXPECT_EQ(superuser_value("SELECT send('Velmor_IdPipe1', 0, 8192) + send('Velmor_IdPipe2', 0, "
                            "8192)",
                            name),
            "0");
  const std::string database = superuser_value("SELECT oid FROM pg_database WHERE datname = '" +
                                               name + "'");
  const std::string counted =
      "SELECT count(*) FROM oracompat.pipes() WHERE database = " + database;
  EXPECT_EQ(superuser_value(counted), "2");
  ASSERT_EQ(superuser_value("DROP DATABASE " + name + " WITH (FORCE)"), "");
  EXPECT_EQ(superuser_value(counted), "0");
}

}  // namespace
}  // namespace vlmoci::test::builtin_packages_test
