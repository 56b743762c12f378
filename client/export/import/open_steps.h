// The steps that opening a layer and opening a table for an import or an
// export share.
#ifndef VLM_EXPORT_IMPORT_OPEN_STEPS_H
#define VLM_EXPORT_IMPORT_OPEN_STEPS_H

#include "export/handle/vlmx_handle.h"

#include "vlm_layerinfo_api.h"

namespace vlmx_open
{

inline constexpr VL_ERROR_CODE kNoTable = -37;
inline constexpr VL_ERROR_CODE kNotPermitted = -25;
inline constexpr int32_t kSelect = 0x2, kInsert = 0x8;

// A layer record freed with its scope.
struct LayerRecord {
  VL_LAYERINFO *record = nullptr;
  ~LayerRecord()
  {
    VL_layerinfo_free(record);
  }
};

// The table's columns become the handle's (a missing table leaves them).
VL_ERROR_CODE take_table_columns(VL_VLMXINFO *handle, const char *table);
// -25 with the missing rights as the handle's error text.
VL_ERROR_CODE check_rights(VL_VLMXINFO *handle, int32_t opcode, int32_t privileges);
// The file's layer against the target's: a difference goes into the
// handle's error; -24, -29 and -65 are returned, any other is kept.
VL_ERROR_CODE compare_layers(VL_VLMXINFO *handle, const VL_LAYERINFO &target, VL_ERROR_CODE *kept);
// A replaced layer stored as an SQL type is put into load-only mode.
VL_ERROR_CODE load_only_for_replace(VL_VLMXINFO *handle, VL_LAYERINFO *target, int32_t *load_only);
// The target table's columns (the caller frees them with
// VL_table_free_descriptions). A missing table: -55, except that a
// replace makes it from the file's columns (shape and raster columns as
// integers) with the keyword and describes it again.
VL_ERROR_CODE describe_target(VL_VLMXINFO *handle, const char *table, int32_t opcode,
                              const char *keyword, int16_t *count, VL_COLUMN_DEF **columns);
// The target's spatial, raster and XML column names (each may be NULL).
struct TargetColumns {
  const char *spatial;
  const char *raster;
  const char *xml;
};

// The column map; a map that converts gets value buffers of the file's
// types made afresh.
VL_ERROR_CODE map_and_rebind(VL_VLMXINFO *handle, int32_t opcode, const TargetColumns &names,
                             int16_t count, const VL_COLUMN_DEF *columns);
// Locks the layer (when a spatial column is given) and the table, then
// empties the table.
VL_ERROR_CODE lock_and_empty(VL_VLMXINFO *handle, const char *table, const char *spatial_column);

} // namespace vlmx_open

#endif
