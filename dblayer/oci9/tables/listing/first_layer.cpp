// Whether any layer exists yet.
#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_dbtables.h"

extern "C" VL_ERROR_CODE DB_is_first_layer(DB_INSTANCE *instance)
{
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.defines_requested = 1;
  if (int32_t status =
          db_sda_prepare_stmt(&statement, "SELECT layer_id FROM  VLM.layers where rownum=1");
      status != 0) {
    db_sda_free(&statement);
    return status;
  }
  int32_t layer_id = 0;
  int32_t status = db_sda_define_by_pos(&statement, 1, &layer_id, sizeof layer_id, SQLT_INT,
                                        nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&statement, 1);
  if (status == 0 || status == 1403) {
    status = status == 1403 || layer_id == 0 ? 1 : 0;
  } else {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  return status;
}
