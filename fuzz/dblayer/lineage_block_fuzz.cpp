// Feeds arbitrary stored lineages to the check that a scan of an older
// STATES layout makes before it hands one out: the first byte gives the
// number of ids the row announces, the rest are the stored bytes. A
// lineage the check accepts must decode its ids within those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "versions/state_scans/lineage_source.h"
#include "vlm_compressed_feature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > 1 << 16)
    return 0;
  const int32_t count = data[0];
  const auto available = static_cast<int32_t>(size - 1);
  // A heap block of exactly the stored bytes, so a read past it is caught.
  std::unique_ptr<unsigned char[]> lineage(new unsigned char[available > 0 ? available : 1]);
  std::memcpy(lineage.get(), data + 1, static_cast<size_t>(available));
  if (!db_lineage_block_fits(lineage.get(), available, count))
    return 0;
  int32_t length = 0;
  const unsigned char *next = VLS_decode_varLONG(lineage.get(), &length);
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    next = VLS_decode_varLONG(next, &id);
  }
  if (next > lineage.get() + available)
    abort();
  return 0;
}
