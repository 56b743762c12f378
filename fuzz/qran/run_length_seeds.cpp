// Seeds of fuzz_qranfind_run_length: runs written by the codec's own
// packer, after the selector bytes (element size, first, end).
#include "common/seed_corpus.h"
#include "qran_codec.h"

#include <vector>

namespace
{

vlm_fuzz::Bytes Packed(int32_t n, const vlm_fuzz::Bytes &source)
{
  vlm_fuzz::Bytes packed(source.size() * 2 + 8);
  const int32_t size =
      RLE_Pack(n, source.data(), static_cast<int32_t>(source.size()), packed.data(),
               static_cast<int32_t>(packed.size()), nullptr, nullptr);
  packed.resize(size > 0 ? static_cast<size_t>(size) : 0);
  return packed;
}

} // namespace

VLM_FUZZ_SEEDS(fuzz_qranfind_run_length)
{
  seeds.add("bytes_long_run", {0, 0, 60}, Packed(1, vlm_fuzz::Bytes(300, 7)));
  seeds.add("pairs_range", {1, 1, 2}, Packed(2, {1, 2, 1, 2, 1, 2, 5, 6, 5, 6}));
  vlm_fuzz::Bytes mixed;
  for (int i = 0; i < 120; ++i)
    mixed.push_back(static_cast<uint8_t>(i / 5));
  seeds.add("quads_mixed", {3, 0, 20}, Packed(4, mixed));
  seeds.add("triples_from_middle", {2, 5, 3}, Packed(3, mixed));
}
