// The connection's compress mode: while the state tree is compressed every
// transaction runs in the rollback segment that DEFAULTS names; leaving it
// removes the lineages no state uses any more.
#include "core/db_sda.h"
#include "core/instance.h"
#include "dbtune/readers/compress_config.h"
#include "versions/state_scans/lineage_source.h"
#include "vlm_dblocks.h"
#include "vlm_dbversions.h"

namespace
{

constexpr const char *kDeleteUnusedLineages =
    "DELETE FROM vlm.state_lineages l WHERE  l.lineage_name NOT IN (SELECT /*+ USE_HASH (s) */ "
    "lineage_name FROM   vlm.states s)";

} // namespace

extern "C" VL_ERROR_CODE DB_trans_set_compress_mode(DB_INSTANCE *instance, int32_t on)
{
  if (on) {
    DB_COMPRESS_CONFIG config{};
    if (int32_t status = db_read_compress_config(instance, &config); status != 0)
      return status;
    db_transaction_set_rollback_segment(instance, config.COMPRESS_ROLLBACK_SEGMENT, config.found);
    return 0;
  }
  const int32_t status = db_execute_ddlsql(instance, kDeleteUnusedLineages, 1, DB_EXEC_COMMIT);
  int32_t unused = 0;
  DBS_state_is_marked(instance, -1, &unused);
  db_free_lineage_cache(instance);
  db_transaction_set_rollback_segment(instance, "", 0);
  return status == 0 ? 0 : -51;
}
