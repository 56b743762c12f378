// Accessors of the raster column record.
#include "raster/records/record_access.h"
#include "vlm_raster_column_api.h"
#include "vlm_shape_api.h"
#include "vlm_system.h"

#include "gk_coordref.h"

#include <string>

using namespace raster_record;

namespace
{

constexpr VL_ERROR_CODE kInvalidCoordref = -141;
constexpr VL_ERROR_CODE kNoCoordref = -278;
constexpr uint32_t kTdbShift = 8;
constexpr uint32_t kTdbBits = 0xFFu << kTdbShift;
constexpr char kBlank = ' ';

template <typename... Outputs>
VL_ERROR_CODE usable_column(const VL_RASCOLINFO *column, const Outputs *...outputs)
{
  return usable(VLS_rastercolumn_info_ok, column, outputs...);
}

bool usable_flag_holder(const VL_RASCOLINFO *column)
{
  return usable_column(column) == 0;
}

template <size_t Width> std::string text_of(const char (&field)[Width])
{
  return std::string(field, strnlen(field, Width));
}

} // namespace

extern "C" VL_ERROR_CODE VL_rascolinfo_get_access_API(const VL_RASCOLINFO *column,
                                                      int32_t *privileges)
{
  if (const VL_ERROR_CODE status = usable_column(column, privileges); status != 0)
    return status;
  *privileges = column->privileges;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_creation_date_API(const VL_RASCOLINFO *column,
                                                             struct tm *date)
{
  if (const VL_ERROR_CODE status = usable_column(column, date); status != 0)
    return status;
  *date = {};
  if (column->cdate >= 1)
    VLS_localtime(static_cast<time_t>(column->cdate), date);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_creation_keyword_API(const VL_RASCOLINFO *column,
                                                                char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable_column(column, config_keyword); status != 0)
    return status;
  get_text(config_keyword, column->config_keyword);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_creation_keyword_API(VL_RASCOLINFO *column,
                                                                const char *config_keyword)
{
  if (const VL_ERROR_CODE status = usable_column(column, config_keyword); status != 0)
    return status;
  return set_text(column->config_keyword, config_keyword, true);
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_description_API(const VL_RASCOLINFO *column,
                                                           char *description)
{
  if (const VL_ERROR_CODE status = usable_column(column, description); status != 0)
    return status;
  get_text(description, column->description);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_description_API(VL_RASCOLINFO *column,
                                                           const char *description)
{
  if (const VL_ERROR_CODE status = usable_column(column, description); status != 0)
    return status;
  return set_text(column->description, description, true);
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_id_API(const VL_RASCOLINFO *column,
                                                  int32_t *rastercolumn_id)
{
  if (const VL_ERROR_CODE status = usable_column(column, rastercolumn_id); status != 0)
    return status;
  *rastercolumn_id = column->rastercolumn_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_raster_column_API(const VL_RASCOLINFO *column,
                                                             char *table, char *raster_column)
{
  if (const VL_ERROR_CODE status = usable_column(column, table, raster_column); status != 0)
    return status;
  get_text(raster_column, column->raster_column);
  // The database name ends before the marker in the field's last byte.
  const std::string database(column->database_name,
                             strnlen(column->database_name, sizeof column->database_name - 1));
  const std::string owner = text_of(column->owner);
  std::string qualified;
  if (!database.empty())
    qualified =
        database + (column->database_name[sizeof column->database_name - 1] == kBlank ? ":" : ".");
  if (!owner.empty() && owner[0] != kBlank)
    qualified += owner + ".";
  qualified += text_of(column->table_name);
  std::memcpy(table, qualified.c_str(), qualified.size() + 1);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_raster_column_API(VL_RASCOLINFO *column,
                                                             const char *table,
                                                             const char *raster_column)
{
  if (const VL_ERROR_CODE status = usable_column(column, table, raster_column); status != 0)
    return status;
  const size_t table_length = strnlen(table, sizeof column->table_name);
  const size_t column_length = strnlen(raster_column, sizeof column->raster_column);
  if (table_length == 0 || table_length >= sizeof column->table_name || column_length == 0 ||
      column_length >= sizeof column->raster_column)
    return kInvalidValue;
  set_text(column->table_name, table, false);
  set_text(column->raster_column, raster_column, false);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_minimum_id_API(const VL_RASCOLINFO *column,
                                                          uint32_t *minimum_id)
{
  if (const VL_ERROR_CODE status = usable_column(column, minimum_id); status != 0)
    return status;
  *minimum_id = column->minimum_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_minimum_id_API(VL_RASCOLINFO *column,
                                                          uint32_t minimum_id)
{
  if (const VL_ERROR_CODE status = usable_column(column); status != 0)
    return status;
  if (minimum_id == 0)
    return kInvalidValue;
  column->minimum_id = minimum_id;
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_coordref_API(const VL_RASCOLINFO *column,
                                                        VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = usable_column(column); status != 0)
    return status;
  if (column->coordref == nullptr)
    return kNoCoordref;
  if (VLS_coordref_is_live(coordref) == 0)
    return kInvalidCoordref;
  if (const GK_ERROR_CODE rc = GkCoordRefDuplicate(column->coordref, coordref); rc != 0)
    return VLS_map_shape_error_to_client(rc);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_coordref_API(VL_RASCOLINFO *column,
                                                        const VL_COORDREF *coordref)
{
  if (const VL_ERROR_CODE status = usable_column(column); status != 0)
    return status;
  if (coordref == nullptr) {
    GkCoordRefFree(column->coordref);
    column->coordref = nullptr;
    return 0;
  }
  if (VLS_coordref_is_live(coordref) == 0)
    return kInvalidCoordref;
  VL_COORDREF *held = column->coordref;
  if (held == nullptr)
    if (const GK_ERROR_CODE rc = GkCoordRefCreate(&held); rc != 0)
      return VLS_map_shape_error_to_client(rc);
  if (const GK_ERROR_CODE rc = GkCoordRefDuplicate(coordref, held); rc != 0) {
    if (held != column->coordref)
      GkCoordRefFree(held);
    return VLS_map_shape_error_to_client(rc);
  }
  column->coordref = held;
  return 0;
}

extern "C" int32_t VL_rascolinfo_is_in_load_mode_API(const VL_RASCOLINFO *column)
{
  return usable_flag_holder(column) && (column->rastercolumn_mask & VL_RASCOL_LOAD_MODE) != 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_load_mode_API(VL_RASCOLINFO *column, int32_t load_mode)
{
  if (const VL_ERROR_CODE status = usable_column(column); status != 0)
    return status;
  if (static_cast<uint32_t>(load_mode) > 1)
    return kInvalidValue;
  column->rastercolumn_mask = load_mode != 0 ? column->rastercolumn_mask | VL_RASCOL_LOAD_MODE
                                             : column->rastercolumn_mask & ~VL_RASCOL_LOAD_MODE;
  return 0;
}

extern "C" int32_t VL_rascolinfo_has_tdbtype_API(const VL_RASCOLINFO *column)
{
  return usable_flag_holder(column) && (column->rastercolumn_mask & kTdbBits) != 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_get_tdbtype_API(const VL_RASCOLINFO *column,
                                                       unsigned char *tdbtype)
{
  if (const VL_ERROR_CODE status = usable_column(column, tdbtype); status != 0)
    return status;
  *tdbtype = static_cast<unsigned char>((column->rastercolumn_mask & kTdbBits) >> kTdbShift);
  return 0;
}

extern "C" VL_ERROR_CODE VL_rascolinfo_set_tdbtype_API(VL_RASCOLINFO *column, unsigned char tdbtype)
{
  if (const VL_ERROR_CODE status = usable_column(column); status != 0)
    return status;
  if (tdbtype > 1)
    return kInvalidValue;
  column->rastercolumn_mask =
      (column->rastercolumn_mask & ~kTdbBits) | static_cast<uint32_t>(tdbtype) << kTdbShift;
  return 0;
}
