// Seeds of fuzz_vlmdbora_shape_buffer: the acceptance shapes of the
// conversion tests for each reader, and in the opposite byte order for the
// swap.
#include "common/seed_corpus.h"
#include "layers/sdo_geometry/tests/acceptance_shapes.h"
#include "vlm_dbshape_byte_order.h"

VLM_FUZZ_SEEDS(fuzz_vlmdbora_shape_buffer)
{
  for (const sdo_test::AcceptanceShape &shape : sdo_test::acceptance_shapes()) {
    const uint8_t options =
        (shape.layer_z ? 1 : 0) | (shape.layer_m ? 2 : 0) | (shape.rectangle ? 4 : 0);
    seeds.add("export-" + shape.name, {0, options}, shape.buffer);
    seeds.add("densify-" + shape.name, {1, 0}, shape.buffer);
    std::vector<uint8_t> swapped = shape.buffer;
    SwapShapefileBuffer(swapped.data(), static_cast<int32_t>(swapped.size()),
                        DB_SWAP_FROM_HOST_ORDER);
    seeds.add("swap-" + shape.name, {2, 1}, swapped);
  }
}
