// The command code at the head of each request, translated for peers of
// the 3.0 protocol.
#include "channel/channel_dispatch.h"
#include "vlm_native_values.h"
#include "vlm_xdr_values.h"

VLS_CHANNEL_FORWARD(write_ulong)
VLS_CHANNEL_FORWARD(read_ulong)

using namespace vlm::channel;

namespace
{

bool logs_commands(const CHANLSYS *channel, uint16_t direction_bit)
{
  return channel->intercept != nullptr &&
         (channel->intercept_flags & (direction_bit | VLS_INTERCEPT_COMMAND)) != 0;
}

} // namespace

extern "C" int CH_write_command(CHANLSYS *channel, CH_COMMAND_CODE code)
{
  if (logs_commands(channel, VLS_INTERCEPT_WRITE))
    INTERCEPT_command(channel->intercept, code, VLS_INTERCEPT_DIR_WRITE);
  CH_COMMAND_CODE sent = code;
  if (channel->vlm30 != 0) {
    if (code >= CH_COMMAND_COUNT) {
      VLS_print_vlmerr(channel->error_log, 0, "CH_write_command: unrecognized command code %d!\n",
                       static_cast<int>(code));
      return -1;
    }
    const int32_t translated = CH_command_code_30(code);
    if (translated < 0)
      return CH_NOT_IN_PROTOCOL_30;
    sent = static_cast<CH_COMMAND_CODE>(translated);
  }
  return on_transport(channel, [&](auto *io) { return transport::write_ulong(io, sent); });
}

extern "C" int CH_read_command(CHANLSYS *channel, CH_COMMAND_CODE *code)
{
  const int status =
      on_transport(channel, [&](auto *io) { return transport::read_ulong(io, code); });
  if (status == 0 && logs_commands(channel, VLS_INTERCEPT_READ))
    INTERCEPT_command(channel->intercept, *code, VLS_INTERCEPT_DIR_READ);
  return status;
}

extern "C" int CH_check_vlm30_protocol(const CHANLSYS *channel)
{
  return channel != nullptr && channel->vlm30 != 0 ? 1 : 0;
}
