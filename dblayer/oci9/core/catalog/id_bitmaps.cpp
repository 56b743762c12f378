// Bitmaps of the layer and raster-column ids taken.
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbcounts.h"

namespace
{

constexpr int32_t kBatchRows = 100;

// Sets bit id - 1 for every id the query returns. 0; -12; `out_of_range`
// for an id outside 1..highest_id; -51 (recorded); a failed prepare's
// status. Only a complete bitmap is handed out.
int32_t read_ids(DB_INSTANCE *instance, const char *sql, int32_t highest_id, int32_t out_of_range,
                 VLS_Bitmap **bitmap)
{
  *bitmap = nullptr;
  VLS_Bitmap *ids = VLS_Bitmap_Create(highest_id, 0);
  if (!ids)
    return -12;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status != 0) {
    db_sda_free(&sda);
    VLS_Bitmap_Destroy(ids);
    return status;
  }
  int32_t batch[kBatchRows] = {};
  status = db_sda_define_array_by_pos(&sda, 1, batch, sizeof(int32_t), SQLT_INT, nullptr, nullptr,
                                      sizeof(int32_t), nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, kBatchRows);
  int32_t handled = 0;
  while (status == 0 || status == 1403) {
    const int32_t rows = sda.rows_processed - handled;
    for (int32_t row = 0; row < rows; ++row) {
      const int32_t id = batch[row];
      if (id <= 0 || id > highest_id) {
        db_sda_free(&sda);
        VLS_Bitmap_Destroy(ids);
        return out_of_range;
      }
      VLS_Bitmap_Set(ids, id - 1, 1);
    }
    handled = sda.rows_processed;
    if (status == 1403)
      break;
    status = db_sda_fetch(&sda, kBatchRows);
  }
  if (status != 1403) {
    dberr(instance, db_sda_oci_error(&sda));
    db_sda_free(&sda);
    VLS_Bitmap_Destroy(ids);
    return -51;
  }
  db_sda_free(&sda);
  *bitmap = ids;
  return 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE DB_instance_get_layer_number_bitmap(DB_INSTANCE *instance, int32_t highest_id,
                                                  VLS_Bitmap **bitmap)
{
  db_clear_vlm_error(instance);
  return read_ids(instance, "SELECT layer_id FROM VLM.layers", highest_id, -28, bitmap);
}

VL_ERROR_CODE DB_instance_get_rascol_number_bitmap(DB_INSTANCE *instance, int32_t highest_id,
                                                   VLS_Bitmap **bitmap)
{
  db_clear_vlm_error(instance);
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_rascol_table_name(table);
  return read_ids(instance, (std::string("SELECT rastercolumn_id FROM ") + table).c_str(),
                  highest_id, -227, bitmap);
}

} // extern "C"
