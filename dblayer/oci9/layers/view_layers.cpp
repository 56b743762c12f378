// The view layers built on a base layer.
#include <cstdlib>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kListStep = 10;

int32_t append(int32_t id, int32_t *count, int32_t **ids)
{
  if (*count % kListStep == 0) {
    auto *grown =
        static_cast<int32_t *>(std::realloc(*ids, (*count + kListStep) * sizeof(int32_t)));
    if (!grown)
      return -12;
    *ids = grown;
  }
  (*ids)[(*count)++] = id;
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE DB_view_layer_get_ids(DB_INSTANCE *instance, int32_t base_layer_id,
                                               int32_t *count, int32_t **ids)
{
  char layers[DB_QUALIFIED_NAME_SIZE];
  db_make_layer_table_name(layers);
  const std::string sql =
      std::string("SELECT layer_id from ") + layers + " WHERE base_layer_id = :base_layer_id";
  int32_t base = base_layer_id;
  int32_t id = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = 1;
  sda.defines_requested = 1;
  if (int32_t status = db_sda_prepare_stmt(&sda, sql.c_str()); status != 0) {
    db_sda_free(&sda);
    return status;
  }
  int32_t status = 0;
  if (db_sda_bind_by_name(&sda, ":base_layer_id", &base, sizeof base, SQLT_INT, nullptr, nullptr) !=
          0 ||
      db_sda_define_by_pos(&sda, 1, &id, sizeof id, SQLT_INT, nullptr, nullptr, nullptr) != 0) {
    dberr(instance, db_sda_oci_error(&sda));
    status = -51;
  }
  int32_t fetched = 0;
  for (bool first = true; status == 0; first = false) {
    const int32_t result = first ? db_sda_execute_and_fetch(&sda, 1) : db_sda_fetch(&sda, 1);
    if (result != 0 && result != 1403) {
      const DB_ORA_ERROR error = db_sda_oci_error(&sda);
      VLS_print_vlmerr(instance->log, 0, "DB_get_view_layer_ids OCI Execute/Fetch error (%d).\n",
                       error.code);
      dberr(instance, error);
      status = -51;
      break;
    }
    if (sda.rows_processed > fetched) {
      fetched = sda.rows_processed;
      status = append(id, count, ids);
    }
    if (result == 1403)
      break;
  }
  db_sda_free(&sda);
  return status;
}
