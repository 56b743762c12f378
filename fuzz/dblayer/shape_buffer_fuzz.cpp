// Feeds arbitrary shape buffers to the readers of the geometry conversion.
// The first byte picks the reader: 0 the export (the second byte's bits: 1
// the layer has z values, 2 measures, 4 an optimized rectangle is wanted),
// 1 the densification of arcs, 2 the byte swap (the second byte's bit 1:
// the buffer arrives in the opposite order). The rest is the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "layers/sdo_geometry/densify.h"
#include "layers/sdo_geometry/sdo_export.h"
#include "vlm_dbshape_byte_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 2 || size > 1 << 16)
    return 0;
  const uint8_t reader = data[0], options = data[1];
  std::vector<uint8_t> buffer(data + 2, data + size);
  const auto length = static_cast<int32_t>(buffer.size());
  switch (reader % 3) {
  case 0: {
    int32_t status = 0;
    sdoGEOMETRY_Free(ExportToSDOGeometry(buffer.data(), length, options & 1, (options & 2) != 0,
                                         (options & 4) != 0, &status));
    break;
  }
  case 1: {
    uint8_t *dense = nullptr;
    int32_t dense_size = 0;
    DensifyOVRAGeometry(buffer.data(), length, &dense, &dense_size);
    std::free(dense);
    break;
  }
  default:
    SwapShapefileBuffer(buffer.data(), length,
                        (options & 1) != 0 ? DB_SWAP_FROM_OPPOSITE_ORDER : DB_SWAP_FROM_HOST_ORDER);
    break;
  }
  return 0;
}
