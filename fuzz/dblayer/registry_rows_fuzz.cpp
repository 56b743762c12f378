// Feeds arbitrary fetch batches of VLM.TABLE_REGISTRY rows (texts without
// their NUL, any indicators and numbers) to the reader that makes
// registration records of them. The input fills a batch of four rows from
// its start; every record made must hold terminated texts, and the same
// rows copied into a larger batch make the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/registrations/registry_rows.h"

namespace
{

using Batch = RegistryBatch<4>;

void check_terminated(const char *text, size_t size)
{
  if (std::memchr(text, '\0', size) == nullptr)
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  // A heap block of exactly the batch's size, so a read past it is caught.
  std::unique_ptr<Batch> batch(new Batch);
  std::memset(batch.get(), 0, sizeof(Batch));
  std::memcpy(batch.get(), data, size < sizeof(Batch) ? size : sizeof(Batch));
  std::unique_ptr<RegistryBatch<6>> larger(new RegistryBatch<6>);
  std::memset(larger.get(), 0xee, sizeof(RegistryBatch<6>));
  db_registry_rows_copy(*batch, larger.get(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    VL_REGINFO record;
    db_registry_rows_fill(*batch, i, &record);
    VL_REGINFO copied;
    db_registry_rows_fill(*larger, i, &copied);
    if (std::memcmp(&record, &copied, sizeof record) != 0)
      abort();
    check_terminated(record.tag, sizeof record.tag);
    check_terminated(record.table_name, sizeof record.table_name);
    check_terminated(record.owner, sizeof record.owner);
    check_terminated(record.rowid_column, sizeof record.rowid_column);
    check_terminated(record.description, sizeof record.description);
    check_terminated(record.config_keyword, sizeof record.config_keyword);
    check_terminated(record.imv_view_name, sizeof record.imv_view_name);
    if (batch->minimum_id_null[i] == -1 && record.minimum_id != 1)
      abort();
  }
  return 0;
}
