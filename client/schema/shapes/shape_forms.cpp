// A shape as text, well-known binary and the stored binary form, and back.
// The readers of the two binary forms hand the geometry library no more
// bytes than the form's own counts declare (form_lengths.h).
#include "gk_binary.h"
#include "gk_text.h"
#include "gk_wkb.h"
#include "schema/shapes/form_lengths.h"
#include "schema/shapes/shape_frame.h"
#include "vlm_connection.h"
#include "vlm_shape_ops_api.h"

namespace
{

using namespace vls::shapes;

// The frame of the size questions and writers: connection, then the call.
template <typename Call> VL_ERROR_CODE form_call(Call call)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return mapped(call());
}

template <typename Call> VL_ERROR_CODE size_of(int32_t *size, Call call)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (size == nullptr)
    return invalid_pointer;
  return mapped(call());
}

// A read into the shape: new geometry on success.
VL_ERROR_CODE read_into(VL_SHAPE *shape, GK_ERROR_CODE status)
{
  if (status == GK_SUCCESS)
    after_new_geometry(shape);
  return mapped(status);
}

const uint8_t *bytes_of(const char *buffer)
{
  return reinterpret_cast<const uint8_t *>(buffer);
}

uint8_t *bytes_of(char *buffer)
{
  return reinterpret_cast<uint8_t *>(buffer);
}

} // namespace

namespace vls::shapes
{

VL_ERROR_CODE shape_from_wkb(const uint8_t *bytes, int64_t available, VL_SHAPE *shape)
{
  int32_t length = 0;
  wkb_length(bytes, available, &length);
  int32_t type = 0;
  return read_into(shape, GkShapeFromWkb(bytes, length, &type, geometry_of(shape)));
}

VL_ERROR_CODE shape_from_binary(const uint8_t *bytes, int64_t available, VL_SHAPE *shape)
{
  int32_t length = 0;
  binary_length(bytes, available, &length);
  int32_t type = 0;
  return read_into(shape, GkShapeFromBinary(bytes, length, &type, geometry_of(shape)));
}

} // namespace vls::shapes

extern "C" {

VL_ERROR_CODE VL_shape_get_text_size_API(const VL_SHAPE *shape, int32_t *size)
{
  return size_of(size, [&] { return GkShapeGetTextSize(geometry_of(shape), size); });
}

VL_ERROR_CODE VL_shape_as_text_API(const VL_SHAPE *shape, int32_t alloc_size, char *text_shape)
{
  return form_call([&] { return GkShapeToText(geometry_of(shape), 0, alloc_size, text_shape); });
}

VL_ERROR_CODE VL_shape_generate_from_text_API(const char *text_shape, VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  GK_SQL_TYPE parsed = 0;
  return read_into(shape, GkShapeFromText(0, text_shape, &parsed, geometry_of(shape)));
}

VL_ERROR_CODE VL_shape_get_WKB_size_API(const VL_SHAPE *shape, int32_t *size)
{
  return size_of(size, [&] { return GkShapeGetWkbSize(geometry_of(shape), size); });
}

VL_ERROR_CODE VL_shape_as_WKB_API(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                                  char *WKB_type)
{
  return form_call([&] {
    return GkShapeToWkb(geometry_of(shape), alloc_size, binary_size, bytes_of(WKB_type));
  });
}

VL_ERROR_CODE VL_shape_generate_from_WKB_API(const char *WKB_type, VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return shape_from_wkb(bytes_of(WKB_type), unbounded_form, shape);
}

VL_ERROR_CODE VL_shape_generate_from_WKB_bytes_API(const char *WKB_type, int32_t byte_count,
                                                   VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (byte_count < 0)
    return invalid_value;
  return shape_from_wkb(bytes_of(WKB_type), byte_count, shape);
}

VL_ERROR_CODE VL_shape_get_binary_size_API(const VL_SHAPE *shape, int32_t *size)
{
  return size_of(size, [&] { return GkShapeGetBinarySize(geometry_of(shape), size); });
}

VL_ERROR_CODE VL_shape_as_binary_API(VL_SHAPE *shape, int32_t alloc_size, int32_t *binary_size,
                                     char *binary_type)
{
  return form_call([&] {
    return GkShapeToBinary(geometry_of(shape), alloc_size, binary_size, bytes_of(binary_type));
  });
}

VL_ERROR_CODE VL_shape_generate_from_binary_API(const char *binary_type, VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return shape_from_binary(bytes_of(binary_type), unbounded_form, shape);
}

VL_ERROR_CODE VL_shape_generate_from_binary_bytes_API(const char *binary_type, int32_t byte_count,
                                                      VL_SHAPE *shape)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (byte_count < 0)
    return invalid_value;
  return shape_from_binary(bytes_of(binary_type), byte_count, shape);
}

} // extern "C"
