// Seeds of fuzz_vlmdbora_layer_rows: batches of two rows as a fetch leaves
// them, with NULL columns and texts that fill their fields.
#include "common/seed_corpus.h"

#include <cstdint>
#include <cstring>

#include "layers/records/layer_rows.h"

namespace
{

struct Batch {
  LayerFetchRow rows[2];
  int16_t nulls[DB_LAYER_NULLABLE_COLUMNS][2];
};

vlm_fuzz::Bytes image(const Batch &batch)
{
  const auto *bytes = reinterpret_cast<const uint8_t *>(&batch);
  return vlm_fuzz::Bytes(bytes, bytes + sizeof batch);
}

void set_row(Batch &b, int32_t i, int32_t id, const char *table, bool nulls)
{
  LayerFetchRow &r = b.rows[i];
  r.layer_id = id;
  std::strcpy(r.description, "parcels of the county");
  r.grid_sizes[0] = 100;
  r.envelope = {0, 0, 1000, 1000};
  r.zm_extent = {1, 2, 3, 4};
  r.eflags = 0x01000012;
  std::strcpy(r.database, "ARCHIVE");
  std::strcpy(r.table, table);
  std::strcpy(r.owner, "OWNER");
  std::strcpy(r.spatial_column, "SHAPE");
  r.cdate = 1000;
  std::strcpy(r.layer_config, "DEFAULTS");
  r.optimal_array_size = 100;
  r.minimum_id = 5;
  r.falsex = -400;
  r.xyunits = 1000;
  r.zunits = r.munits = 1;
  std::strcpy(r.srtext, "GEOGCS[\"GCS_WGS_1984\"]");
  r.srid = 3;
  for (auto &column : b.nulls)
    column[i] = nulls ? -1 : 0;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_layer_rows)
{
  Batch rows{};
  set_row(rows, 0, 1, "PARCELS", false);
  set_row(rows, 1, 2, "ROADS", true);
  seeds.add("rows", image(rows));
  Batch full{};
  set_row(full, 0, 9, "T", false);
  // Texts that fill their buffers to the last byte, as a cut value leaves them.
  std::memset(full.rows[0].description, 'd', sizeof full.rows[0].description);
  std::memset(full.rows[0].table, 'A', sizeof full.rows[0].table);
  std::memset(full.rows[0].srtext, 'G', sizeof full.rows[0].srtext);
  seeds.add("full_texts", image(full));
  seeds.add("empty", image(Batch{}));
}
