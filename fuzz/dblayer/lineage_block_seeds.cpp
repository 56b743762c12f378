// Seeds of fuzz_vlmdbora_lineage_block: lineages as the layer writes them,
// behind the number of ids they hold, and a few that announce more ids.
#include "common/seed_corpus.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "versions/state_scans/lineage_source.h"
#include "vlm_compressed_feature.h"

namespace
{

vlm_fuzz::Bytes stored(const std::vector<int32_t> &ids, uint8_t announced)
{
  unsigned char *buffer = nullptr;
  vlm_fuzz::Bytes bytes{announced};
  if (db_make_lineage_buffer(ids.data(), static_cast<int32_t>(ids.size()), &buffer) != 0)
    return bytes;
  int32_t length = 0;
  const unsigned char *end = VLS_decode_varLONG(buffer, &length) + length;
  const unsigned char *start = buffer;
  bytes.insert(bytes.end(), start, end);
  std::free(buffer);
  return bytes;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmdbora_lineage_block)
{
  std::vector<int32_t> ids;
  for (int32_t id : {0, 1, 2, 63, 64, 100, 8191, 8192, 1000000, 2147483647}) {
    ids.push_back(id);
    const auto n = static_cast<uint8_t>(ids.size());
    seeds.add("lineage_" + std::to_string(n), stored(ids, n));
    seeds.add("announces_more_" + std::to_string(n), stored(ids, static_cast<uint8_t>(n + 1)));
  }
  seeds.add("empty", stored({}, 0));
  std::vector<int32_t> chain;
  for (int32_t id = 0; id <= 180; ++id)
    chain.push_back(id);
  seeds.add("long_chain", stored(chain, 180));
}
