// Seeds of fuzz_vlmdbora_registry_rows: batches as a fetch leaves them,
// with NULL columns and texts that fill their fields.
#include "common/seed_corpus.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/registrations/registry_rows.h"

namespace
{

using Batch = RegistryBatch<4>;

vlm_fuzz::Bytes image(const Batch &batch)
{
  const auto *bytes = reinterpret_cast<const uint8_t *>(&batch);
  return vlm_fuzz::Bytes(bytes, bytes + sizeof batch);
}

void set_row(Batch &b, int32_t i, int32_t id, const char *table, int32_t flags, bool nulls)
{
  RegistryRow &r = b.rows[i];
  r.registration_id = id;
  std::strcpy(r.table_name, table);
  std::strcpy(r.owner, "OWNER");
  std::strcpy(r.rowid_column, "OBJECTID");
  std::strcpy(r.description, "parcels of the county");
  r.object_flags = flags;
  r.registration_date = 1000;
  std::strcpy(r.config_keyword, "DEFAULTS");
  r.minimum_id = 40;
  std::strcpy(r.imv_view_name, "PARCELS_MV");
  const int16_t indicator = nulls ? -1 : 0;
  b.rowid_column_null[i] = b.description_null[i] = b.config_keyword_null[i] = b.minimum_id_null[i] =
      b.imv_view_name_null[i] = indicator;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_registry_rows)
{
  Batch rows{};
  set_row(rows, 0, 1, "PARCELS", 0x3, false);
  set_row(rows, 1, 2, "ROADS", 0x1006, true);
  set_row(rows, 2, 7, "IMAGES", 0x40, false);
  seeds.add("rows", image(rows));
  Batch full{};
  set_row(full, 0, 9, "T", 0, false);
  // Texts that fill their fields to the last byte, as a cut value leaves them.
  std::memset(full.rows[0].table_name, 'A', sizeof full.rows[0].table_name);
  std::memset(full.rows[0].description, 'd', sizeof full.rows[0].description);
  seeds.add("full_texts", image(full));
  seeds.add("empty", image(Batch{}));
}
