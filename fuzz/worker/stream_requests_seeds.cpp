// Seeds of fuzz_vlmworker_stream_requests: runs of stream set-up, statistics
// and plug-in requests as the client's channel writes them, native and XDR,
// for a client that sends query information records and one that does not.
#include "client/peer.h"
#include "common/seed_corpus.h"

#include <cstring>

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_row_transfer.h"

namespace
{

void names(CHANLSYS *channel)
{
  CH_write_short(channel, 2);
  CH_write_dynamic_string(channel, "NAME");
  CH_write_dynamic_string(channel, "SHAPE");
}

void query(CHANLSYS *channel, bool record)
{
  if (record) {
    VL_QUERYINFO info{};
    std::memcpy(info.tag, "QuE", 4);
    VLS_initialize_queryinfo(&info);
    CH_write_query_info(channel, &info);
    return;
  }
  char table[] = "PARCELS";
  char *tables[] = {table};
  char where[] = "ID > 3";
  const VL_SQL_CONSTRUCT construct{1, tables, where};
  names(channel);
  CH_write_construct(channel, &construct);
}

void requests(CHANLSYS *channel, bool record)
{
  const int32_t ids[] = {3, 1, 2};
  CH_write_command(channel, 49);
  CH_write_long(channel, 1);
  CH_write_dynamic_string(channel, "SELECT ID FROM PARCELS");
  CH_write_command(channel, 53);
  CH_write_long(channel, 1);
  query(channel, record);
  CH_write_command(channel, 56);
  CH_write_long(channel, 1);
  CH_write_dynamic_string(channel, "LOG1");
  query(channel, record);
  CH_write_command(channel, 55);
  CH_write_long(channel, 1);
  CH_write_short(channel, 1);
  CH_write_long(channel, 3);
  CH_write_filter_array(channel, 0, nullptr);
  CH_write_command(channel, 57);
  CH_write_long(channel, 1);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 4);
  names(channel);
  CH_write_command(channel, 59);
  CH_write_long(channel, 1);
  CH_write_dynamic_string(channel, "PARCELS");
  names(channel);
  CH_write_command(channel, 61);
  CH_write_long(channel, 1);
  CH_write_dynamic_string(channel, "PARCELS");
  names(channel);
  CH_write_dynamic_string(channel, "ID = 3");
  CH_write_command(channel, 64);
  CH_write_long(channel, 1);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 8);
  names(channel);
  CH_write_command(channel, 65);
  CH_write_long(channel, 1);
  CH_write_string(channel, "PARCELS");
  names(channel);
  CH_write_command(channel, 204);
  CH_write_long(channel, 1);
  CH_write_string(channel, "PARCELS");
  CH_write_long(channel, 3);
  CH_write_fid_array(channel, ids, 3);
  names(channel);
  CH_write_command(channel, 256);
  CH_write_long(channel, 1);
  CH_write_string(channel, "PARCELS");
  CH_write_string(channel, "GUID");
  CH_write_long(channel, 1);
  CH_write_string(channel, "{11111111-2222-3333-4444-555555555555}");
  CH_write_command(channel, 214);
  CH_write_long(channel, 1);
  query(channel, true);
  CH_write_command(channel, 190);
  CH_write_long(channel, 1);
  query(channel, true);
  CH_write_command(channel, 191);
  CH_write_long(channel, 1);
  query(channel, true);
  CH_write_command(channel, 189);
  CH_write_long(channel, 1);
  CH_write_dynamic_string(channel, "AREA");
  CH_write_long(channel, 1);
  query(channel, true);
  CH_write_long(channel, 10);
  CH_write_command(channel, 127);
  CH_write_long(channel, 1);
  CH_write_string(channel, "geocodeext");
  CH_write_dynamic_string(channel, "init");
  // 126 with a text, a long and a blob input.
  const VL_INPUT_DESC inputs[] = {{5, 4}, {2, 4}, {6, 3}};
  unsigned char bytes[] = {1, 2, 3};
  const VL_BLOB_INFO blob{3, bytes};
  CH_write_command(channel, 126);
  CH_write_long(channel, 1);
  CH_write_short(channel, 1);
  CH_write_short(channel, 3);
  CH_write_input_desc(channel, 3, inputs);
  CH_write_dynamic_string(channel, "text");
  CH_write_long(channel, 42);
  CH_write_long(channel, 3);
  VLS_write_direct_blob(channel, &blob);
  CH_write_string(channel, "geocodeext");
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmworker_stream_requests)
{
  for (uint8_t selector : {0, 1, 2, 3, 4, 5}) {
    const CH_KIND kind = (selector & 1) ? CH_KIND_XDR : CH_KIND_SOCKET;
    const bool record = (selector & 2) == 0;
    seeds.add(
        std::string("requests-") + std::to_string(selector), {selector},
        vlm_fuzz::channel_bytes(kind, 91003, 0, [record](CHANLSYS *c) { requests(c, record); }));
  }
}
