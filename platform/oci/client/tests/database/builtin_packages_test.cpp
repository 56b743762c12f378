// DBMS_LOCK and DBMS_PIPE between two sessions.
#include <unistd.h>

#include <string>

#include "oci_session.h"

namespace vlmoci::test::builtin_packages_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class BuiltinPackages : public ::testing::Test {
 protected:
  void SetUp() override {
    a.logon_test_user();
    b.logon_test_user();
  }
  // Pipes live as long as the cluster and their number is limited: each
  // test removes the one it used (through B, which every test keeps).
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

}  // namespace
}  // namespace vlmoci::test::builtin_packages_test
