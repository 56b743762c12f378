// Dump of the server configuration.
#include "dump/dump_lines.h"
#include "vlm_instance_records.h"

namespace
{

using vlm::dump::field_text;
using vlm::dump::Lines;

const char *precision_name(int32_t precision)
{
  switch (precision) {
  case 32:
    return "32-bit";
  case 64:
    return "64-bit";
  default:
    return "UNKNOWN";
  }
}

void list_server_info(const Lines &out, const VL_SERVERINFO &info)
{
  FILE *stream = out.stream();
  const char *prefix = out.prefix();
  out.number("Max_connections:", info.Max_connections);
  out.number("Child_timeout:", info.Child_timeout);
  out.number("Min_net_block_size:", info.Min_net_block_size);
  out.number("Max_net_block_size:", info.Max_net_block_size);
  out.number("Min_net_obj_count:", info.Min_net_obj_count);
  out.number("Max_blob_size:", info.Max_blob_size);
  out.number("Max_mem_blob:", info.Max_mem_blob);
  out.number("Auto_commit_freq:", info.Auto_commit_freq);
  out.number("Max_init_feats:", info.Max_init_feats);
  out.number("Max_distinct:", info.Max_distinct);
  out.number("Stream_pool_size:", info.Stream_pool_size);
  out.number("ShPts_buf_size:", info.ShPts_buf_size);
  out.number("Attr_buf_size:", info.Attr_buf_size);
  out.number("Raster_buf_size:", info.Raster_buf_size);
  out.number("Max_array_size:", info.Max_array_size);
  out.number("Max_array_bytes:", info.Max_array_bytes);
  out.number("Max_time_diff:", info.Max_time_diff);
  out.number("State_caching:", info.State_caching);
  out.number("State_autolocking:", info.State_autolocking);
  out.number("Layer_autolocking:", info.Layer_autolocking);
  out.number("Status:", info.Status);
  out.number("TCP_keepalive:", info.TCP_keepalive);
  out.number("Instance_read_only:", info.Instance_read_only);
  out.text("Default_precision:", precision_name(info.Default_precision));
  out.quoted("log_path:", field_text(info.log_path).c_str());
  out.quoted("tmp_path:", field_text(info.tmp_path).c_str());
  out.quoted("home_path:", field_text(info.home_path).c_str());
  out.number("Tlm_interval:", info.Tlm_interval);
  fprintf(stream, "%sLogfile_pool_size:%d\n", prefix, info.Logfile_pool_size);
  out.number("Max_standalone_logs:", info.Max_standalone_logs);
  fprintf(stream, "%sAllow_session_logfile:%d\n", prefix, info.Allow_session_logfile);
  fprintf(stream, "%sHold_log_pool_tables:%d\n", prefix, info.Hold_log_pool_tables);
  out.number("dbms_id:", info.dbms_id);
  out.number("dbms_properties:", info.dbms_properties);
  out.quoted("dbms_version:", field_text(info.dbms_version).c_str());
  out.quoted("OS_name:", field_text(info.OS_name).c_str());
  out.quoted("OS_version:", field_text(info.OS_version).c_str());
  out.number("LargeIdBlock:", info.LargeIdBlock);
  out.number("SmallIdBlock:", info.SmallIdBlock);
  out.number("Procstats:", info.Procstats);
  out.number("Precision10:", info.Precision10);
  out.number("Detect8XNullShape:", info.Detect8XNullShape);
  out.number("DisableAutoReg:", info.DisableAutoReg);
  out.number("DisableDC:", info.DisableDC);
}

} // namespace

extern "C" void VL_list_svrInfo_list(FILE *stream, const VL_SERVERINFO *infos, int32_t count,
                                     const char *prefix)
{
  vlm::dump::list_separated(Lines(stream, prefix, 21), infos, count, list_server_info);
}
