// CAD data records: bytes a shape carries that the system never reads.
#include "vlm_connection.h"
#include "vlm_shape_api.h"

#include <cstdlib>
#include <cstring>

namespace
{

constexpr char kLiveTag[4] = {'C', 'a', 'D', '\0'};
constexpr char kFreedTag[4] = {'d', 'A', 'c', '\0'};
constexpr VL_ERROR_CODE invalid_cad = -125;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE no_memory = -13;

} // namespace

extern "C" VL_ERROR_CODE VLS_initialize_cad(VL_CAD *cad)
{
  std::memset(cad, 0, sizeof *cad);
  std::memcpy(cad->tag, kLiveTag, sizeof kLiveTag);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_cad_info_ok(const VL_CAD *cad)
{
  return cad != nullptr && std::memcmp(cad->tag, kLiveTag, sizeof kLiveTag) == 0 ? 0 : invalid_cad;
}

extern "C" VL_ERROR_CODE VL_cad_create_API(VL_CAD **cad)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (cad == nullptr)
    return invalid_pointer;
  *cad = static_cast<VL_CAD *>(std::calloc(1, sizeof(VL_CAD)));
  if (*cad == nullptr)
    return no_memory;
  return VLS_initialize_cad(*cad);
}

extern "C" void VL_cad_free_API(VL_CAD *cad)
{
  // Only a live record: anything else is not ours to release.
  if (VLS_cad_info_ok(cad) != 0)
    return;
  std::free(cad->cad_buffer);
  std::memcpy(cad->tag, kFreedTag, sizeof kFreedTag);
  std::free(cad);
}

extern "C" VL_ERROR_CODE VLS_cad_allocate_buffer(VL_CAD *cad, int32_t size)
{
  if (const VL_ERROR_CODE status = VLS_cad_info_ok(cad); status != 0)
    return status;
  if (cad->cad_buffer_size >= size)
    return 0;
  void *grown = cad->cad_buffer_size == 0
                    ? std::calloc(static_cast<size_t>(size), 1)
                    : std::realloc(cad->cad_buffer, static_cast<size_t>(size));
  if (grown == nullptr) {
    std::free(cad->cad_buffer);
    cad->cad_buffer = nullptr;
    cad->cad_buffer_size = 0;
    return no_memory;
  }
  cad->cad_buffer = static_cast<unsigned char *>(grown);
  cad->cad_buffer_size = size;
  return 0;
}
