// Seeds of fuzz_vlmworker_log_requests: runs of log requests as the
// client's channel writes them, native and XDR.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>

#include "vlm_channel_records.h"
#include "vlm_channel_values.h"

namespace
{

void requests(CHANLSYS *channel)
{
  const int32_t ids[] = {1, 2, 1001};
  VL_LOGINFO loginfo{};
  std::memcpy(loginfo.tag, "LoG", 4);
  std::strcpy(loginfo.logfile_name, "GIS.LF1");
  std::strcpy(loginfo.table_name, "GIS.PARCELS");
  char table[] = "PARCELS";
  char *tables[] = {table};
  char where[] = "ID > 3";
  const VL_SQL_CONSTRUCT construct{1, tables, where};
  CH_write_command(channel, 15);
  CH_write_string(channel, "lf");
  CH_write_long(channel, 3);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 1);
  CH_write_command(channel, 18);
  CH_write_long(channel, 1);
  CH_write_long(channel, 5);
  CH_write_command(channel, 19);
  CH_write_long(channel, 1);
  CH_write_long(channel, 3);
  CH_write_fid_array(channel, ids, 3);
  CH_write_command(channel, 158);
  CH_write_long(channel, 1);
  CH_write_long(channel, 5000);
  CH_write_command(channel, 33);
  CH_write_string(channel, "lf");
  CH_write_command(channel, 36);
  CH_write_string(channel, "lf");
  CH_write_construct(channel, &construct);
  CH_write_command(channel, 39);
  CH_write_string(channel, "a");
  CH_write_string(channel, "b");
  CH_write_string(channel, "c");
  CH_write_long(channel, 1);
  CH_write_command(channel, 150);
  CH_write_logfile(channel, &loginfo);
  CH_write_long(channel, 2);
  CH_write_command(channel, 155);
  CH_write_logfile(channel, &loginfo);
  CH_write_command(channel, 153);
  CH_write_string(channel, "GIS");
  CH_write_string(channel, "PARCELS");
  CH_write_command(channel, 41);
  CH_write_command(channel, 192);
  CH_write_string(channel, "GIS");
  CH_write_string(channel, "VIEWER");
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_log_requests)
{
  for (uint8_t selector : {0, 1, 2, 3}) {
    const CH_KIND kind = (selector & 1) ? CH_KIND_XDR : CH_KIND_SOCKET;
    seeds.add(std::string("requests-") + std::to_string(selector), {selector},
              vlm_fuzz::channel_bytes(kind, 91003, 0, requests));
  }
}
