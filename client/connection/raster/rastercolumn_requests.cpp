// Raster column requests: create, alter, delete or empty, one raster
// column by id or by name, grants and revokes. A record sent with a
// coordinate reference carries its coordinate system's text, which is
// dropped once the record is written; one received has its coordinate
// system rebuilt from the text.
#include "connection/request_frame.h"
#include "gk_coordref.h"
#include "vlm_channel_records.h"
#include "vlm_client_routines.h"
#include "vlm_command.h"
#include "vlm_connection_api.h"
#include "vlm_raster_column_api.h"
#include "vlm_raster_requests_api.h"
#include "vlm_record_checks.h"

#include <cstdlib>
#include <cstring>

using request_frame::all_sent;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE kRasterColumnOutOfRange = -227;
constexpr int32_t kCoordsysTextRelease = 90000;
constexpr int32_t kRemove = 1, kEmpty = 0;

// -65 a null name; -66 an empty one or one over `longest` characters.
VL_ERROR_CODE check_name(const char *name, size_t longest)
{
  if (name == nullptr)
    return request_frame::invalid_pointer;
  const size_t length = strnlen(name, longest + 1);
  return length == 0 || length > longest ? request_frame::invalid_value : 0;
}

VL_ERROR_CODE check_names(const char *table, const char *column, const char *user = "user")
{
  if (const VL_ERROR_CODE status = check_name(table, VL_RASCOL_MAX_TABLE_NAME); status != 0)
    return status;
  if (const VL_ERROR_CODE status = check_name(column, VL_RASCOL_MAX_NAME); status != 0)
    return status;
  return check_name(user, VL_RASCOL_MAX_NAME);
}

VL_ERROR_CODE check_record(const VL_RASCOLINFO *rascol)
{
  if (const VL_ERROR_CODE status = VLS_rastercolumn_info_ok(rascol); status != 0)
    return status;
  return VLS_verify_rastercolumn(rascol);
}

void drop_text(VL_COORDREF *coordref)
{
  if (coordref == nullptr)
    return;
  std::free(coordref->text);
  coordref->text = nullptr;
}

// The record with its coordinate system's text when `with_text`, the text
// dropped after the write whatever its outcome.
VL_ERROR_CODE send_record(CHANLSYS *channel, VL_RASCOLINFO *rascol, bool with_text)
{
  if (with_text && rascol->coordref != nullptr)
    if (const VL_ERROR_CODE status = VLS_prepare_coordsys_for_transmission(rascol->coordref);
        status != 0)
      return status;
  const VL_ERROR_CODE status = request_frame::sent(CH_write_rastercolumn(channel, rascol));
  drop_text(rascol->coordref);
  return status;
}

// The record the worker answers, its coordinate system rebuilt.
VL_ERROR_CODE read_record(CHANLSYS *channel, VL_RASCOLINFO *rascol)
{
  if (CH_read_rastercolumn(channel, rascol) != 0)
    return request_frame::network_error;
  return rascol->coordref != nullptr ? VLS_rebuild_transmitted_coordsys(rascol->coordref) : 0;
}

VL_ERROR_CODE remove(VL_CONNECTION *handle, const char *table_name, const char *raster_column,
                     int32_t flag)
{
  return run(
      handle, RasterColumnDelete, [&] { return check_names(table_name, raster_column); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, raster_column) == 0 &&
                        CH_write_long(channel, flag) == 0);
      },
      nothing);
}

} // namespace

extern "C" VL_ERROR_CODE VL_rastercolumn_create_API(VL_CONNECTION *handle,
                                                    const VL_RASCOLINFO *rascol)
{
  // A copy with a coordinate reference of its own carries the text, so
  // that the caller's record stays as it is.
  VL_RASCOLINFO copy{};
  VLS_initialize_rascolinfo(&copy);
  const VL_ERROR_CODE status = run(
      handle, RasterColumnCreate,
      [&] {
        if (const VL_ERROR_CODE checked = VLS_rastercolumn_info_ok(rascol); checked != 0)
          return checked;
        if (const VL_ERROR_CODE copied = VLS_rascolinfo_duplicate(rascol, &copy); copied != 0)
          return copied;
        return VLS_verify_rastercolumn(&copy);
      },
      [&](CHANLSYS *channel) { return send_record(channel, &copy, true); }, nothing);
  if (copy.coordref != nullptr)
    GkCoordRefFree(copy.coordref);
  return status;
}

extern "C" VL_ERROR_CODE VL_rastercolumn_alter_API(VL_CONNECTION *handle, VL_RASCOLINFO *rascol)
{
  VL_RELEASE release{};
  if (const VL_ERROR_CODE status = VL_connection_get_release(handle, &release); status != 0)
    return status;
  return run(
      handle, RasterColumnAlter, [&] { return check_record(rascol); },
      [&](CHANLSYS *channel) {
        return send_record(channel, rascol, release.release >= kCoordsysTextRelease);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_rastercolumn_delete_API(VL_CONNECTION *handle, const char *table_name,
                                                    const char *raster_column)
{
  return remove(handle, table_name, raster_column, kRemove);
}

extern "C" VL_ERROR_CODE VL_rastercolumn_truncate_API(VL_CONNECTION *handle,
                                                      const char *table_name,
                                                      const char *raster_column)
{
  return remove(handle, table_name, raster_column, kEmpty);
}

extern "C" VL_ERROR_CODE VL_rastercolumn_get_info_by_id_API(VL_CONNECTION *handle,
                                                            int32_t rastercolumn_id,
                                                            VL_RASCOLINFO *rascol)
{
  return run(
      handle, RasterColumnGetById,
      [&] {
        if (const VL_ERROR_CODE status = VLS_rastercolumn_info_ok(rascol); status != 0)
          return status;
        return rastercolumn_id < 1 ? kRasterColumnOutOfRange : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_long(channel, rastercolumn_id)); },
      [&](CHANLSYS *channel) { return read_record(channel, rascol); });
}

extern "C" VL_ERROR_CODE VL_rastercolumn_get_info_by_name_API(VL_CONNECTION *handle,
                                                              const char *table_name,
                                                              const char *raster_column,
                                                              VL_RASCOLINFO *rascol)
{
  return run(
      handle, RasterColumnGetByName,
      [&] {
        if (const VL_ERROR_CODE status = VLS_rastercolumn_info_ok(rascol); status != 0)
          return status;
        return check_names(table_name, raster_column);
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, raster_column) == 0);
      },
      [&](CHANLSYS *channel) { return read_record(channel, rascol); });
}

extern "C" VL_ERROR_CODE VL_rastercolumn_grant_access_API(VL_CONNECTION *handle,
                                                          const char *table_name,
                                                          const char *raster_column,
                                                          int32_t privilege, int32_t grant,
                                                          const char *user)
{
  return run(
      handle, RasterColumnGrantAccess, [&] { return check_names(table_name, raster_column, user); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, raster_column) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_long(channel, grant) == 0 && CH_write_string(channel, user) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_rastercolumn_revoke_access_API(VL_CONNECTION *handle,
                                                           const char *table_name,
                                                           const char *raster_column,
                                                           int32_t privilege, const char *user)
{
  return run(
      handle, RasterColumnRevokeAccess, [&] { return check_names(table_name, raster_column, user); },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table_name) == 0 &&
                        CH_write_string(channel, raster_column) == 0 &&
                        CH_write_long(channel, privilege) == 0 &&
                        CH_write_string(channel, user) == 0);
      },
      nothing);
}
