// Input values of a plug-in call by their type; a shape goes as the
// compressed form of a copy, announced and answered first.
#include "connection/query/ssa_inputs.h"

#include "connection/query/query_steps.h"

#include "gk_shape.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_row.h"
#include "vlm_row_transfer.h"
#include "vlm_shape_api.h"
#include "vlm_write_ops.h"

#include <ctime>
#include <memory>

using namespace querysteps;

namespace
{

struct ShapeFree {
  void operator()(VL_SHAPE *shape) const
  {
    VL_shape_free(shape);
  }
};
using ShapeCopy = std::unique_ptr<VL_SHAPE, ShapeFree>;

// A duplicate of the caller's shape holding its compressed form.
VL_ERROR_CODE compress_copy(const VL_SHAPE *shape, ShapeCopy &copy)
{
  VL_SHAPE *made = nullptr;
  if (const VL_ERROR_CODE status = VL_shape_create(nullptr, &made); status != 0)
    return status;
  copy.reset(made);
  if (const VL_ERROR_CODE status = VL_shape_duplicate(shape, made); status != 0)
    return status;
  const int32_t flags = VLS_shape_compression_flags(shape);
  VL_ERROR_CODE status = VLS_allocate_for_compression(made, flags, made);
  if (status == 0)
    status = VLS_feature_compress(made, flags);
  return status == VLS_NO_MEMORY_INTERNAL ? out_of_memory : status;
}

VL_ERROR_CODE write_shape(CHANLSYS *channel, const VL_SHAPE *shape)
{
  ShapeCopy copy;
  const VL_ERROR_CODE compressed = compress_copy(shape, copy);
  int32_t answer = 0;
  if (CH_write_long(channel, compressed) != 0 || CH_read_long(channel, &answer) != 0)
    return network_error;
  if (compressed != 0)
    return compressed;
  if (answer != 0)
    return answer;
  return CH_write_compressed_feature(channel, copy.get()) == 0 ? 0 : network_error;
}

VL_ERROR_CODE write_blob(CHANLSYS *channel, const VL_BLOB_INFO *blob)
{
  if (CH_write_long(channel, blob->blob_length) != 0)
    return network_error;
  const VL_ERROR_CODE status = VLS_write_direct_blob(channel, blob);
  if (status != 0) {
    int32_t answer = 0; // the worker's word on the broken value; the failure stands
    CH_read_long(channel, &answer);
  }
  return status;
}

VL_ERROR_CODE written(VL_ERROR_CODE status)
{
  return status == 0 ? 0 : network_error;
}

} // namespace

VL_ERROR_CODE ssainputs::write_value(CHANLSYS *channel, int32_t type, void *value)
{
  switch (type) {
  case 1:
    return written(CH_write_short(channel, *static_cast<const int16_t *>(value)));
  case 2:
    return written(CH_write_long(channel, *static_cast<const int32_t *>(value)));
  case 3:
    return written(CH_write_float(channel, *static_cast<const float *>(value)));
  case 4:
    return written(CH_write_lfloat(channel, *static_cast<const double *>(value)));
  case 5:
    return written(CH_write_dynamic_string(channel, static_cast<const char *>(value)));
  case 6:
    return write_blob(channel, static_cast<const VL_BLOB_INFO *>(value));
  case 7:
    return written(CH_write_date(channel, static_cast<const struct tm *>(value)));
  case shape_type:
    return write_shape(channel, static_cast<const VL_SHAPE *>(value));
  default:
    return invalid_value;
  }
}
