// The deletes-table row by which a state deletes a version of a row that
// another state wrote.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbnames.h"
#include "vlm_dbversions.h"

extern "C" VL_ERROR_CODE DB_registered_table_insert_delete_row(DB_INSTANCE *instance,
                                                               const VL_REGINFO *registration,
                                                               int32_t row_id,
                                                               int32_t version_state_id,
                                                               int32_t deleting_state_id)
{
  if (!db_is_plain_identifier(registration->owner, DB_OWNER_NAME_SIZE))
    return -66;
  char deletes[DB_QUALIFIED_NAME_SIZE];
  db_make_deletes_table_name(registration->reg_id, registration->owner, deletes);
  const std::string sql = std::string("INSERT INTO ") + deletes +
                          " (VLM_STATE_ID,VLM_DELETES_ROW_ID,DELETED_AT) VALUES (:d1,:d2,:d3)";
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 3;
  int32_t status = db_sda_prepare_stmt(&sda, sql.c_str());
  struct Bind {
    const char *name;
    int32_t *value;
  };
  const Bind binds[] = {
      {":d1", &version_state_id}, {":d2", &row_id}, {":d3", &deleting_state_id}};
  for (const Bind &b : binds) {
    if (status == 0)
      status = db_sda_bind_by_name(&sda, b.name, b.value, sizeof(int32_t), SQLT_INT, nullptr,
                                   nullptr);
  }
  if (status == 0)
    status = db_sda_execute_stmt(&sda, 1, DB_EXEC_DEFAULT);
  if (status != 0) {
    // The Oracle error and its text stay on the connection for the caller.
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  db_sda_free(&sda);
  return status;
}
