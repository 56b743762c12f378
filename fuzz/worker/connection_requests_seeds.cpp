// Seeds of fuzz_vlmworker_connection_requests: runs of requests as the
// client's channel writes them, native and XDR.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

void requests(CHANLSYS *channel)
{
  const int32_t ids[] = {1, 2, 1001};
  VL_SERVERINFO info{};
  info.Max_blob_size = 1000000;
  CH_write_command(channel, 218);
  CH_write_long(channel, 91003);
  CH_write_command(channel, 0);
  CH_write_command(channel, 2);
  CH_write_long(channel, 1);
  CH_write_command(channel, 20);
  CH_write_command(channel, 37);
  CH_write_long(channel, 50);
  CH_write_command(channel, 29);
  CH_write_string(channel, "velmor");
  CH_write_command(channel, 194);
  CH_write_long(channel, 3);
  CH_write_fid_array(channel, ids, 3);
  CH_write_command(channel, 215);
  CH_write_string(channel, "dbtune.vlm");
  CH_write_command(channel, 233);
  CH_write_serverInfo(channel, &info);
  CH_write_command(channel, 244);
  CH_write_long(channel, 2);
  CH_write_command(channel, 167);
  CH_write_command(channel, 42);
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_connection_requests)
{
  for (uint8_t selector : {0, 1, 2, 3}) {
    const CH_KIND kind = (selector & 1) ? CH_KIND_XDR : CH_KIND_SOCKET;
    seeds.add(std::string("requests-") + std::to_string(selector), {selector},
              vlm_fuzz::channel_bytes(kind, 91003, 0, requests));
  }
  seeds.add("overlong-name", {0},
            vlm_fuzz::channel_bytes(CH_KIND_SOCKET, 91003, 0, [](CHANLSYS *c) {
              CH_write_command(c, 29);
              CH_write_string(c, std::string(200, 'n').c_str());
              CH_write_command(c, 194);
              CH_write_long(c, -4);
            }));
}
