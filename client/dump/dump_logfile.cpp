// Dump of log-file information records.
#include "dump/dump_lines.h"
#include "vlm_loginfo.h"

extern "C" void VL_list_logfile_list(FILE *stream, const VL_LOGINFO *logfiles, int32_t count,
                                     int32_t /*test_empty*/, const char *prefix)
{
  if (logfiles == nullptr)
    return;
  const vlm::dump::Lines out(stream, prefix, 23);
  for (int32_t i = 0; i < count; ++i) {
    const VL_LOGINFO &log = logfiles[i];
    out.text("Logfile name:", log.logfile_name);
    out.number("Logfile ID:", log.logfile_id);
    out.text("TableOrLayer:", (log.flags & VL_LOG_LAYER_TARGET) ? "LAYER" : "TABLE");
    out.text("Table Name:", log.table_name);
    out.text("Spatial Column:", log.spatial_column);
    out.text("Persistence:", (log.flags & VL_LOG_PERSISTENT) ? "PERSISTENT" : "TEMPORARY");
    out.number("Session ID:", log.session_tag);
  }
}
