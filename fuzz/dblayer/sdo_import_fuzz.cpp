// Imports arbitrary geometry records (gtype, element info, ordinates; the
// layout of sdo_record_bytes.h) into shape buffers, densifies their arcs
// and builds their shapes as the layer reader does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dblayer/sdo_record_bytes.h"
#include "gk_binary.h"
#include "gk_shape.h"
#include "layers/sdo_geometry/densify.h"
#include "layers/sdo_geometry/sdo_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size > 1 << 16)
    return 0;
  sdoGEOMETRY *record = vlm_fuzz::sdo_record_of(data, size);
  if (record == nullptr)
    return 0;
  int32_t capacity = 0, used = 0, type = 0, unknown = 0;
  uint8_t *buffer = nullptr;
  ImportFromSDOGeometry(record, &capacity, &buffer, &used, &type, &unknown);
  sdoGEOMETRY_Free(record);
  uint8_t *dense = nullptr;
  int32_t dense_size = 0;
  if (used > 0 && DensifyOVRAGeometry(buffer, used, &dense, &dense_size) == 0) {
    const uint8_t *shape_bytes = dense != nullptr ? dense : buffer;
    const int32_t shape_size = dense != nullptr ? dense_size : used;
    GkShape *shape = nullptr;
    if (GkShapeCreate(nullptr, &shape) == GK_SUCCESS) {
      int32_t code = 0;
      std::memcpy(&code, shape_bytes, sizeof code);
      if ((code & 0xff) == GK_BINARY_AREA || (code & 0xff) == (GK_BINARY_GENERAL_AREA & 0xff))
        GkShapePolygonFromTrustedBinary(shape_bytes, shape_size, shape);
      else
        GkShapeFromBinaryByteOrder(shape_bytes, shape_size, &code, shape, 0);
      GkShapeFree(shape);
    }
  }
  std::free(dense);
  std::free(buffer);
  return 0;
}
