// The registry filled from the layers table: one registration with the
// layer flag per layer.
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbcounts.h"
#include "vlm_dbregistration_checks.h"
#include "vlm_dbtable_ddl.h"

namespace
{

// New ids follow the highest kept one; a table registered already keeps
// its registration.
constexpr const char *kLoad =
    "INSERT INTO VLM.table_registry (registration_id,owner,table_name,registration_date,"
    "object_flags,description,config_keyword) SELECT (SELECT NVL(MAX(registration_id),0) FROM "
    "VLM.table_registry) + ROWNUM,l.owner,l.table_name,l.cdate,4,l.description,l.layer_config "
    "FROM VLM.layers l WHERE NOT EXISTS (SELECT 1 FROM VLM.table_registry r WHERE r.owner = "
    "l.owner AND r.table_name = l.table_name)";

// Runs the load and commits it; -51 with the error recorded.
int32_t run_load(DB_INSTANCE *instance)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  int32_t status = db_sda_prepare_stmt(&sda, kLoad);
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_COMMIT);
  if (status != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}

} // namespace

extern "C" VL_ERROR_CODE DB_registry_load_from_layers(DB_INSTANCE *instance, int32_t truncate_first,
                                                      int32_t *count)
{
  *count = 0;
  if (truncate_first) {
    char registry[DB_QUALIFIED_NAME_SIZE];
    db_make_registration_table_name(registry);
    if (int32_t status = DB_table_truncate(instance, registry); status != 0)
      return status;
  }
  if (int32_t status = run_load(instance); status != 0)
    return status;
  return DB_instance_get_layer_count(instance, count);
}
