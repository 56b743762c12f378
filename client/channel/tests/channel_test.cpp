#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_intercept.h"

#include "channel_pair.h"

#include <gtest/gtest.h>

#include "vlm_temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace channel_test
{

namespace
{

namespace fs = std::filesystem;

TEST(Channel, FreshChannelsOfEveryKind)
{
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  struct Case {
    CH_KIND kind;
    const int *descriptor;
    int is_xdr;
  } cases[] = {{CH_KIND_SOCKET, &sockets[0], 0},
               {CH_KIND_XDR, &sockets[0], 1},
               {CH_KIND_MEMORY, nullptr, 0},
               {CH_KIND_SHARED, nullptr, 0},
               {7, nullptr, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    CHANLSYS *channel = CH_create(c.kind, 0, c.descriptor, nullptr);
    ASSERT_NE(channel, nullptr);
    int32_t release = -1, role = -1;
    EXPECT_EQ(CH_get_release(channel, &release), 0);
    EXPECT_EQ(CH_get_client_or_server(channel, &role), 0);
    EXPECT_EQ(release, 0);
    EXPECT_EQ(role, 1);
    EXPECT_EQ(CH_is_xdr_type(channel), c.is_xdr);
    EXPECT_EQ(CH_check_vlm30_protocol(channel), 0);
    // With no output address the getters store nothing and still succeed.
    EXPECT_EQ(CH_get_release(channel, nullptr), 0);
    EXPECT_EQ(CH_get_client_or_server(channel, nullptr), 0);
    CH_set_release(channel, 91003);
    CH_set_client_or_server(channel, 0);
    CH_get_release(channel, &release);
    CH_get_client_or_server(channel, &role);
    EXPECT_EQ(release, 91003);
    EXPECT_EQ(role, 0);
    if (c.kind == CH_KIND_MEMORY || c.kind == CH_KIND_SHARED) {
      EXPECT_EQ(CH_flush(channel), 0);
    }
    if (c.kind > CH_KIND_SHARED) {
      EXPECT_EQ(CH_flush(channel), -1);
      EXPECT_EQ(CH_data_waiting(channel), -1);
      EXPECT_EQ(CH_write_long(channel, 1), -1);
    }
    CH_destroy(channel);
  }
  close(sockets[0]);
  close(sockets[1]);
  EXPECT_EQ(CH_is_xdr_type(nullptr), 0);
  EXPECT_EQ(CH_check_vlm30_protocol(nullptr), 0);
}

TEST(Channel, SocketKindsNeedADescriptor)
{
  EXPECT_EQ(CH_create(CH_KIND_SOCKET, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(CH_create(CH_KIND_XDR, 0, nullptr, nullptr), nullptr);
}

TEST(Channel, SharedMemoryAttachment)
{
  CHANLSYS *channel = CH_create(CH_KIND_SHARED, 0, nullptr, nullptr);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(CH_data_waiting(channel), 0); // nothing attached: nothing waits
  EXPECT_EQ(CH_reset_shared_chanl_io(nullptr, channel, 3), -1);
  EXPECT_EQ(channel->shm_io, nullptr);
  auto *io = static_cast<SHM_IO *>(calloc(1, sizeof(SHM_IO)));
  EXPECT_EQ(CH_reset_shared_chanl_io(io, channel, 3), 0);
  EXPECT_EQ(channel->shm_io, io);
  // Operations reach the shared-memory transport, which has no segment.
  EXPECT_EQ(CH_write_long(channel, 1), -1);
  int32_t value = 0;
  EXPECT_EQ(CH_read_long(channel, &value), -1);
  EXPECT_EQ(CH_flush(channel), 0);
  CH_destroy(channel); // frees the attached transport
}

TEST(Channel, LinkingNeedsTwoInProcessChannels)
{
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  CHANLSYS *memory = CH_create(CH_KIND_MEMORY, 0, nullptr, nullptr);
  CHANLSYS *socket = CH_create(CH_KIND_SOCKET, 0, &sockets[0], nullptr);
  CH_CMEM_readjust_chanlsys(memory, socket);
  CH_CMEM_readjust_chanlsys(socket, memory);
  // Still unlinked: a write finds no peer.
  EXPECT_EQ(CH_write_long(memory, 5), -1);
  CH_destroy(memory);
  CH_destroy(socket);
  close(sockets[0]);
  close(sockets[1]);
}

TEST(Channel, DataWaitingAfterFlush)
{
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind);
    EXPECT_EQ(CH_data_waiting(pair.reader), 0);
    ASSERT_EQ(CH_write_long(pair.writer, 42), 0);
    EXPECT_EQ(CH_data_waiting(pair.reader), 0); // held back until the flush
    ASSERT_EQ(CH_flush(pair.writer), 0);
    EXPECT_GT(CH_data_waiting(pair.reader), 0);
    int32_t value = 0;
    ASSERT_EQ(CH_read_long(pair.reader, &value), 0);
    EXPECT_EQ(value, 42);
  }
}

class ChannelIntercept : public testing::Test
{
protected:
  void SetUp() override
  {
    folder_ = temp_.path();
  }
  void TearDown() override
  {
    unsetenv("VLMINTERCEPT");
    unsetenv("VLMINTERCEPTLOC");
  }
  std::string only_log()
  {
    std::string text;
    int files = 0;
    for (const auto &entry : fs::directory_iterator(folder_)) {
      std::ifstream file(entry.path());
      std::stringstream content;
      content << file.rdbuf();
      text = content.str();
      ++files;
    }
    EXPECT_EQ(files, 1);
    return text;
  }
  VlmTempFolder temp_;
  fs::path folder_;
};

TEST_F(ChannelIntercept, NewChannelDescribesItself)
{
  setenv("VLMINTERCEPTLOC", (folder_.string() + "/").c_str(), 1);
  setenv("VLMINTERCEPT", "RW", 1);
  int sockets[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
  CHANLSYS *channel = CH_create(CH_KIND_SOCKET, 0, &sockets[0], nullptr);
  ASSERT_NE(channel, nullptr);
  ASSERT_NE(channel->intercept, nullptr);
  EXPECT_EQ(channel->intercept_flags, VLS_INTERCEPT_READ | VLS_INTERCEPT_WRITE);
  CH_destroy(channel);
  close(sockets[0]);
  close(sockets[1]);
  const std::string expected =
      "Additional Information:\n\tCommunication type SOCKET\n" + std::string(74, '-') + "\n \n";
  const std::string log = only_log();
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
}

TEST_F(ChannelIntercept, UnopenableLogLeavesInterceptionOff)
{
  setenv("VLMINTERCEPTLOC", (folder_.string() + "/missing/wire").c_str(), 1);
  setenv("VLMINTERCEPT", "RW", 1);
  testing::internal::CaptureStderr();
  CHANLSYS *channel = CH_create(CH_KIND_MEMORY, 0, nullptr, nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->intercept, nullptr);
  EXPECT_EQ(channel->intercept_flags, 0);
  EXPECT_NE(errors.find("ABORT INTERCEPTION !"), std::string::npos) << errors;
  CH_destroy(channel);
}

} // namespace

} // namespace channel_test
