// Feeds arbitrary bytes to the client's shape readers, picked by the first
// byte: 0 the text form, 1 well-known binary, 2 the stored binary form (each
// read from exactly the bytes given); a shape read is written back in all
// three forms.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vlm_connection.h"
#include "vlm_shape_api.h"
#include "vlm_shape_ops_api.h"

namespace
{

// The shape operations answer only while the process holds a connection.
bool listed_connection()
{
  static VL_CONNECTION *connection = [] {
    VL_CONNECTION *made = nullptr;
    VLS_connection_make(VLS_connection_check_word(7, &made), 7, &made);
    return made;
  }();
  return connection != nullptr;
}

void write_back(VL_SHAPE *shape)
{
  int32_t size = 0;
  if (VL_shape_get_text_size(shape, &size) == 0 && size > 0 && size < (1 << 24)) {
    std::string text(static_cast<size_t>(size), '\0');
    VL_shape_as_text(shape, size, text.data());
  }
  int32_t written = 0;
  if (VL_shape_get_WKB_size(shape, &size) == 0 && size > 0 && size < (1 << 24)) {
    std::vector<char> bytes(static_cast<size_t>(size));
    VL_shape_as_WKB(shape, size, &written, bytes.data());
  }
  if (VL_shape_get_binary_size(shape, &size) == 0 && size > 0 && size < (1 << 24)) {
    std::vector<char> bytes(static_cast<size_t>(size));
    VL_shape_as_binary(shape, size, &written, bytes.data());
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1 || size > (1u << 20) || !listed_connection())
    return 0;
  VL_SHAPE *shape = nullptr;
  if (VL_shape_create(nullptr, &shape) != 0)
    return 0;
  const uint8_t *bytes = data + 1;
  const auto length = static_cast<int32_t>(size - 1);
  VL_ERROR_CODE status = -1;
  switch (data[0]) {
  case 0: {
    const std::string text(reinterpret_cast<const char *>(bytes), static_cast<size_t>(length));
    status = VL_shape_generate_from_text(text.c_str(), shape);
    break;
  }
  case 1:
    status = VL_shape_generate_from_WKB_bytes(reinterpret_cast<const char *>(bytes), length, shape);
    break;
  case 2:
    status =
        VL_shape_generate_from_binary_bytes(reinterpret_cast<const char *>(bytes), length, shape);
    break;
  default:
    break;
  }
  if (status == 0)
    write_back(shape);
  VL_shape_free(shape);
  return 0;
}
