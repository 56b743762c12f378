#include "vlm_channel.h"
#include "vlm_channel_values.h"
#include "vlm_intercept.h"

#include "channel_pair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace command_transfer_test
{

namespace
{

TEST(CommandTransfer, TranslationForThreeZeroPeers)
{
  struct Case {
    CH_COMMAND_CODE code;
    int32_t vlm30;
    int status;
    int64_t received; // -1: nothing reaches the peer
  } cases[] = {
      {2, 1, 0, 1},     {64, 1, 0, 63},   {76, 1, 0, 74},   {0, 1, 0, 0},   {48, 1, -88, -1},
      {77, 1, -88, -1}, {260, 1, -1, -1}, {260, 0, 0, 260}, {48, 0, 0, 48}, {259, 0, 0, 259},
  };
  for (CH_KIND kind : kCarryingKinds) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " code " + std::to_string(c.code));
      ChannelPair pair(kind, 91003, c.vlm30);
      testing::internal::CaptureStderr();
      int status = 0;
      if (c.received < 0) {
        status = CH_write_command(pair.writer, c.code);
        EXPECT_EQ(CH_flush(pair.writer), 0);
        EXPECT_EQ(CH_data_waiting(pair.reader), 0);
      } else {
        pair.round_trip([&](CHANLSYS *w) { return status = CH_write_command(w, c.code); },
                        [&](CHANLSYS *r) {
                          CH_COMMAND_CODE got = 9999;
                          ASSERT_EQ(CH_read_command(r, &got), 0);
                          EXPECT_EQ(got, static_cast<CH_COMMAND_CODE>(c.received));
                        });
      }
      const std::string errors = testing::internal::GetCapturedStderr();
      EXPECT_EQ(status, c.status);
      const bool logged =
          errors.find("CH_write_command: unrecognized command code 260!") != std::string::npos;
      EXPECT_EQ(logged, c.status == -1) << errors;
    }
  }
}

TEST(CommandTransfer, InterceptFlagsChooseWhatIsLogged)
{
  struct Case {
    uint16_t flags;
    bool write_logged;
    bool read_logged;
  } cases[] = {{VLS_INTERCEPT_READ, false, true},
               {VLS_INTERCEPT_WRITE, true, false},
               {VLS_INTERCEPT_COMMAND, true, true},
               {0, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.flags);
    ChannelPair pair(CH_KIND_SOCKET);
    MemoryLog written(pair.writer, c.flags);
    MemoryLog read(pair.reader, c.flags);
    pair.round_trip([](CHANLSYS *w) { return CH_write_command(w, Shutdown); },
                    [](CHANLSYS *r) {
                      CH_COMMAND_CODE code = 0;
                      EXPECT_EQ(CH_read_command(r, &code), 0);
                    });
    EXPECT_EQ(written.contents().find("Shutdown") != std::string::npos, c.write_logged);
    EXPECT_EQ(read.contents().find("Shutdown") != std::string::npos, c.read_logged);
  }
}

TEST(CommandTransfer, UntranslatedCodeIsLoggedAndFailedReadIsNot)
{
  ChannelPair pair(CH_KIND_SOCKET, 0, 1);
  MemoryLog written(pair.writer, VLS_INTERCEPT_COMMAND);
  EXPECT_EQ(CH_write_command(pair.writer, GetStreamSpec), -88);
  EXPECT_NE(written.contents().find("GetStreamSpec"), std::string::npos);

  MemoryLog read(pair.reader, VLS_INTERCEPT_COMMAND);
  close(pair.sockets[0]); // the peer goes away
  CH_COMMAND_CODE code = 0;
  EXPECT_EQ(CH_read_command(pair.reader, &code), -1);
  EXPECT_EQ(read.contents(), "");
  pair.sockets[0] = -1;
}

} // namespace

} // namespace command_transfer_test
