// Feeds arbitrary fetch batches of LAYERS rows joined with their spatial
// references (texts without their NUL, any indicators and numbers) to the
// reader that makes layer records of them, and the texts it made to the
// readers of grant rows (feature-table names, privilege names). The input
// fills a batch of two rows and its indicators from its start; every
// record made must hold terminated texts and keep the NULL rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "layers/access/privilege_words.h"
#include "layers/records/layer_rows.h"
#include "nul_texts.h"
#include "vlm_dblayers.h"

namespace
{

constexpr int32_t kRows = 2;

struct Batch {
  LayerFetchRow rows[kRows];
  int16_t nulls[DB_LAYER_NULLABLE_COLUMNS][kRows];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // Heap blocks of exactly their sizes, so a read or write past them is
  // caught.
  std::unique_ptr<Batch> batch(new Batch);
  std::memset(batch.get(), 0, sizeof(Batch));
  std::memcpy(batch.get(), data, size < sizeof(Batch) ? size : sizeof(Batch));
  LayerFetchArrays arrays{};
  arrays.capacity = kRows;
  arrays.rows = batch->rows;
  for (int32_t c = 0; c < DB_LAYER_NULLABLE_COLUMNS; ++c)
    arrays.nulls[c] = batch->nulls[c];
  std::unique_ptr<char[]> text(new char[DB_LAYER_COORDSYS_TEXT_SIZE]);
  VL_COORDREF coordref{};
  coordref.text = text.get();
  for (int32_t i = 0; i < kRows; ++i) {
    VL_LAYERINFO record{};
    record.coordref = &coordref;
    db_layer_from_fetch_row(arrays, i, &record);
    vlm_fuzz::check_terminated(record.description, sizeof record.description);
    vlm_fuzz::check_terminated(record.database, sizeof record.database);
    vlm_fuzz::check_terminated(record.owner, sizeof record.owner);
    vlm_fuzz::check_terminated(record.table, sizeof record.table);
    vlm_fuzz::check_terminated(record.spatial_column, sizeof record.spatial_column);
    vlm_fuzz::check_terminated(record.layer_config, sizeof record.layer_config);
    vlm_fuzz::check_terminated(coordref.text, DB_LAYER_COORDSYS_TEXT_SIZE);
    if (record.minimum_id == 0)
      abort();
    if (db_feature_table_layer_id(record.table) < -1 || db_privilege_bit(record.owner) < 0)
      abort();
    if (batch->nulls[DB_LAYER_NULL_MINZ][i] < 0 && record.zm_extent.minz != VL_EMPTY_EXTENT)
      abort();
  }
  return 0;
}
