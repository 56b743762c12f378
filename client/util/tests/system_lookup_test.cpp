#include "vlm_system.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace
{

TEST(ServiceLookup, PortTextsAndNumbers)
{
  struct Case {
    const char *service;
    int port; // 0: no entry
    bool from_caller;
  };
  const Case cases[] = {
      {"PORT:5151", 5151, true},     {"port:5151", 5151, true}, {"port:0", 0, false},
      {"port:x", 0, false},          {"7777", 7777, true},      {"port:", 0, false},
      {"no-such-service", 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.service);
    servent mine{};
    servent *entry = VLS_GetServByName(c.service, "tcp", &mine, 0);
    if (c.port == 0) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry == &mine, c.from_caller);
    EXPECT_EQ(ntohs(static_cast<uint16_t>(entry->s_port)), c.port);
    EXPECT_STREQ(entry->s_name, c.service);
    EXPECT_STREQ(entry->s_proto, "tcp");
  }
}

TEST(ServiceLookup, ServicesDatabase)
{
  servent mine{};
  servent *by_name = VLS_GetServByName("ssh", "tcp", &mine, 0);
  if (by_name == nullptr)
    GTEST_SKIP() << "no services database";
  EXPECT_NE(by_name, &mine);
  EXPECT_EQ(ntohs(static_cast<uint16_t>(by_name->s_port)), 22);
  // A number that the database knows gives the database's entry.
  servent *by_number = VLS_GetServByName("22", "tcp", &mine, 0);
  ASSERT_NE(by_number, nullptr);
  EXPECT_STREQ(by_number->s_name, "ssh");
  EXPECT_EQ(VLS_GetServByPort("0", "tcp"), nullptr);
}

TEST(HostLookup, Localhost)
{
  hostent *host = VLS_GetHostByName("localhost");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addrtype, AF_INET);
  EXPECT_EQ(host->h_length, 4);
  ASSERT_NE(host->h_addr_list[0], nullptr);
  EXPECT_EQ(ntohl(reinterpret_cast<in_addr *>(host->h_addr_list[0])->s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(VLS_GetHostByName(nullptr), nullptr);
}

TEST(UserLookup, EffectiveUser)
{
  const passwd *me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  const std::string expected = me->pw_name;
  const gid_t expected_gid = me->pw_gid;

  char name[VLS_USER_NAME_SIZE];
  ASSERT_EQ(VLS_GetUserName(name), 0);
  EXPECT_EQ(name, expected);
  uid_t uid = 0;
  gid_t gid = 0;
  ASSERT_EQ(VLS_GetUserUIDnGID(name, &uid, &gid), 0);
  EXPECT_EQ(uid, geteuid());
  EXPECT_EQ(gid, expected_gid);
  EXPECT_EQ(VLS_GetUserUIDnGID("vlm_no_such_user", &uid, &gid), -9);
}

TEST(UserLookup, GroupsStartWithThePrimaryGroup)
{
  char name[VLS_USER_NAME_SIZE];
  ASSERT_EQ(VLS_GetUserName(name), 0);
  std::string upper(name);
  for (char &c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

  int32_t count = 0;
  char **groups = nullptr;
  ASSERT_EQ(VLS_GetUserGroups(upper.c_str(), &count, &groups), 0);
  ASSERT_GE(count, 1);
  const group *primary = getgrgid(getpwnam(name)->pw_gid);
  ASSERT_NE(primary, nullptr);
  EXPECT_STREQ(groups[0], primary->gr_name);
  VLS_FreeGroups(count, groups);

  EXPECT_EQ(VLS_GetUserGroups("vlm_no_such_user", &count, &groups), -9);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(VLS_GetUserGroups(std::string(60, 'a').c_str(), &count, &groups), -9);
}

TEST(UserLookup, AdministratorOwnsTheHomeFolder)
{
  char folder[] = "/tmp/vlm_admin_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  EXPECT_EQ(VLS_AreWeVLMAdmin(folder), getuid() == geteuid() ? 1 : 0);
  EXPECT_EQ(VLS_AreWeVLMAdmin("/no/such/folder"), 0);
  rmdir(folder);
}

} // namespace
