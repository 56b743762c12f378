// Bands read one by one, as a list, and their attachments as stored.
#include <cstdlib>
#include <cstring>

#include "schema/rasters.h"
#include "schema/rasters/raster_steps.h"
#include "vlm_dbrasters.h"
#include "vlm_raster_blocks.h"

namespace
{

using namespace rasters;

constexpr int32_t kFirstCapacity = 3;
constexpr int32_t kEndOfScan = -4;

bool is_attachment_kind(int32_t kind)
{
  return kind >= SV_BAND_OBJECT_STATISTICS && kind <= SV_BAND_OBJECT_METADATA;
}

// Reads the raster column only to learn that it exists and may be read.
VL_ERROR_CODE check_column(Server_Connection *conn, int32_t column_id)
{
  VL_RASCOLINFO column{};
  return read_column(conn, column_id, &column);
}

} // namespace

extern "C" {

VL_ERROR_CODE rasterband_get_by_id(Server_Connection *conn, int32_t column_id, int32_t band_id,
                                   VL_RASBANDINFO *band)
{
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_column(conn, column_id); status != 0)
    return status;
  const VL_ERROR_CODE status =
      DB_rasterband_get_info_by_id(conn->dbms, nullptr, column_id, band_id, band);
  return status == 0 ? 0 : failed(conn, status);
}

VL_ERROR_CODE rasterband_get_list(Server_Connection *conn, int32_t column_id, int32_t raster_id,
                                  VL_RASBANDINFO **list, int32_t *count)
{
  *list = nullptr;
  *count = 0;
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_column(conn, column_id); status != 0)
    return status;
  int32_t capacity = kFirstCapacity, kept = 0;
  auto *bands = static_cast<VL_RASBANDINFO *>(std::malloc(sizeof(VL_RASBANDINFO) * capacity));
  if (!bands)
    return -12;
  VL_ERROR_CODE status = DB_rasterband_first(conn->dbms, column_id, raster_id, &bands[0]);
  for (; status != kEndOfScan; status = DB_rasterband_next(conn->dbms, column_id, &bands[kept])) {
    if (status == -25)
      continue;
    if (status != 0)
      break;
    if (++kept == capacity) {
      auto *grown = static_cast<VL_RASBANDINFO *>(
          std::realloc(bands, sizeof(VL_RASBANDINFO) * static_cast<size_t>(capacity) * 2));
      if (!grown) {
        std::free(bands);
        return -12;
      }
      bands = grown;
      capacity *= 2;
    }
  }
  if (status != kEndOfScan) {
    std::free(bands);
    return failed(conn, status);
  }
  if (kept == 0) {
    std::free(bands);
    return 0;
  }
  *list = bands;
  *count = kept;
  return 0;
}

void rasterband_free_list(int32_t, VL_RASBANDINFO *list)
{
  std::free(list);
}

VL_ERROR_CODE rasterband_get_object(Server_Connection *conn, int32_t column_id, int32_t band_id,
                                    int32_t kind, void **object, int32_t *stored_length)
{
  *object = nullptr;
  *stored_length = 0;
  if (!is_attachment_kind(kind))
    return -66;
  if (VL_ERROR_CODE status = open_read(conn); status != 0)
    return status;
  if (VL_ERROR_CODE status = check_column(conn, column_id); status != 0)
    return status;
  const VL_ERROR_CODE status = DB_rasterband_get_serialized_object(conn->dbms, column_id, band_id,
                                                                   kind, object, stored_length);
  return status == 0 ? 0 : failed(conn, status);
}

int32_t rasterband_object_serialized_length(int32_t, const void *object)
{
  const uint32_t length = VLS_rasterband_get_serialized_length(object);
  return length > INT32_MAX ? -1 : static_cast<int32_t>(length);
}

VL_ERROR_CODE rasterband_object_serialize(int32_t kind, const void *object, void *bytes)
{
  const int32_t length = rasterband_object_serialized_length(kind, object);
  if (length < 0)
    return length;
  std::memcpy(bytes, object, static_cast<size_t>(length));
  return 0;
}

void rasterband_object_free(int32_t, void *object)
{
  std::free(object);
}

} // extern "C"
