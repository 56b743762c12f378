// The maps of an import: each file column paired with the target column
// of the same name, the conversions noted, the pairs an update writes.
#include "export/helpers/column_types.h"
#include "export/helpers/vlmx_helpers.h"
#include "export/import/vlmx_import.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr VL_ERROR_CODE kConversion = -55;
constexpr int32_t kNameWidth = 32;

enum class Pairing { Same, Note, Warning, Refused };

bool updates(int32_t opcode)
{
  return opcode == VLX_OPCODE_UPDATE || opcode == VLX_OPCODE_MERGE;
}

bool is_ordinary(int32_t type)
{
  return (type >= vlmx_type::kInt16 && type <= vlmx_type::kDate) ||
         (type >= vlmx_type::kInt64 && type <= vlmx_type::kNClob);
}

const char *numeric_name(int32_t type)
{
  using namespace vlmx_type;
  switch (type) {
  case kInt16:
    return "SMALLINT";
  case kInt32:
    return "INTEGER";
  case kFloat32:
    return "FLOAT";
  case kFloat64:
    return "DOUBLE";
  case kInt64:
    return "INT64";
  default:
    return "UNKNOWN";
  }
}

bool is_float(int32_t type)
{
  return type == vlmx_type::kFloat32 || type == vlmx_type::kFloat64;
}

// What the target column makes of a file column's values.
Pairing pairing(const VL_COLUMN_DEF &to, const VL_COLUMN_DEF &from)
{
  using namespace vlmx_type;
  const int32_t t = to.vlm_type, f = from.vlm_type;
  switch (t) {
  case kInt16:
    return f == kInt16   ? Pairing::Same
           : f == kInt32 ? Pairing::Note
           : is_float(f) ? Pairing::Warning
                         : Pairing::Refused;
  case kInt32:
    return f == kInt32   ? Pairing::Same
           : f == kInt16 ? Pairing::Note
           : is_float(f) ? Pairing::Warning
                         : Pairing::Refused;
  case kFloat32:
    return f == kFloat32                                 ? Pairing::Same
           : f == kFloat64 || f == kInt32 || f == kInt16 ? Pairing::Warning
                                                         : Pairing::Refused;
  case kFloat64:
    return f == kFloat64                                 ? Pairing::Same
           : f == kInt32 || f == kFloat32 || f == kInt16 ? Pairing::Note
                                                         : Pairing::Refused;
  case kInt64:
    return f == kInt64                  ? Pairing::Same
           : f == kInt16 || f == kInt32 ? Pairing::Note
           : is_float(f)                ? Pairing::Warning
                                        : Pairing::Refused;
  case kString:
  case kShape:
  case kRaster:
  case kXml:
    return f == t && from.size <= to.size ? Pairing::Same : Pairing::Refused;
  default:
    return f == t ? Pairing::Same : Pairing::Refused;
  }
}

int32_t position(const char *name, int32_t count, const VL_COLUMN_DEF *columns)
{
  return name != nullptr && name[0] != '\0' ? VLS_get_coldefs_id(name, count, columns) : -1;
}

bool is_key(const VL_VLMXINFO &handle, int32_t file_column)
{
  for (int16_t k = 0; handle.key_file_columns != nullptr && k < handle.key_count; ++k)
    if (handle.key_file_columns[k] == file_column)
      return true;
  return false;
}

// Both sides have the column, or neither; the target's of the same type.
bool roles_agree(int32_t file_column, int32_t target_column, const VL_COLUMN_DEF *file,
                 const VL_COLUMN_DEF *target)
{
  if (file_column < 0)
    return target_column < 0;
  return target_column >= 0 && target[target_column].vlm_type == file[file_column].vlm_type;
}

void append(int16_t *file_columns, int16_t *target_columns, char **names, int16_t *count,
            int32_t file_column, int32_t target_column, const char *name)
{
  file_columns[*count] = static_cast<int16_t>(file_column);
  target_columns[*count] = static_cast<int16_t>(target_column);
  std::snprintf(names[*count], kNameWidth + 1, "%s", name);
  ++*count;
}

struct Roles {
  int32_t file_spatial, target_spatial, file_raster, target_raster, file_xml, target_xml;
};

// The shape, raster and XML columns known on both sides, paired by role
// when no name paired them.
void pair_by_role(VL_VLMXINFO *handle, int32_t opcode, const Roles &r, const char *spatial,
                  const char *raster, const char *xml, bool paired, bool update_has_object)
{
  const struct {
    int32_t file, target;
    const char *name;
  } roles[] = {{r.file_spatial, r.target_spatial, spatial},
               {r.file_raster, r.target_raster, raster},
               {r.file_xml, r.target_xml, xml}};
  if (!handle->map_by_role || paired)
    return;
  for (const auto &role : roles) {
    if (role.file < 0 || role.target < 0)
      continue;
    if (opcode == VLX_OPCODE_MERGE && handle->map_count < handle->map_capacity)
      append(handle->map_file_columns, handle->map_target_columns, handle->map_column_names,
             &handle->map_count, role.file, role.target, role.name);
    if (updates(opcode) && !update_has_object && handle->update_count < handle->map_capacity)
      append(handle->update_file_columns, handle->update_target_columns,
             handle->update_column_names, &handle->update_count, role.file, role.target, role.name);
  }
}

} // namespace

extern "C" void VLS_vlmxfile_free_column_maps(VL_VLMXINFO *handle)
{
  std::free(handle->map_file_columns);
  std::free(handle->map_column_names);
  std::free(handle->update_file_columns);
  std::free(handle->update_column_names);
  handle->map_file_columns = handle->map_target_columns = nullptr;
  handle->update_file_columns = handle->update_target_columns = nullptr;
  handle->map_column_names = handle->update_column_names = nullptr;
  handle->map_capacity = handle->map_count = handle->update_count = 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_alloc_column_maps(VL_VLMXINFO *handle, int32_t opcode,
                                                        int32_t count)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (count < 1 || count > INT16_MAX)
    return -66;
  VLS_vlmxfile_free_column_maps(handle);
  const size_t positions = sizeof(int16_t) * 2 * static_cast<size_t>(count);
  auto *map = static_cast<int16_t *>(std::malloc(positions));
  char **names = nullptr;
  int16_t *update = nullptr;
  char **update_names = nullptr;
  bool made = map != nullptr && VLS_alloc_colnames(count, kNameWidth, &names) == 0;
  if (made && updates(opcode))
    made = (update = static_cast<int16_t *>(std::malloc(positions))) != nullptr &&
           VLS_alloc_colnames(count, kNameWidth, &update_names) == 0;
  if (!made) {
    std::free(map);
    std::free(names);
    std::free(update);
    std::free(update_names);
    return -13;
  }
  handle->map_file_columns = map;
  handle->map_target_columns = map + count;
  handle->map_column_names = names;
  handle->update_file_columns = update;
  handle->update_target_columns = update != nullptr ? update + count : nullptr;
  handle->update_column_names = update_names;
  handle->map_capacity = static_cast<int16_t>(count);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_map_columns(VL_VLMXINFO *handle, int32_t opcode,
                                                  const char *target_spatial,
                                                  const char *target_raster, const char *target_xml,
                                                  int32_t target_count, const VL_COLUMN_DEF *target,
                                                  int32_t *exact)
{
  VL_ERROR_CODE rc = VLS_vlmxinfo_ok(handle);
  if (rc != 0)
    return rc;
  if (exact == nullptr || (target_count > 0 && target == nullptr) ||
      (handle->column_count > 0 && handle->column_defs == nullptr))
    return -65;
  *exact = 1;
  const int32_t count = handle->column_count;
  const VL_COLUMN_DEF *file = handle->column_defs;
  if (handle->spatial_column_index < 0 && VL_vlmxinfo_has_spatial_col(handle))
    handle->spatial_column_index =
        static_cast<int16_t>(position(handle->layer.spatial_column, count, file));
  if (handle->raster_column_index < 0 && VL_vlmxinfo_has_raster_col(handle))
    handle->raster_column_index =
        static_cast<int16_t>(position(handle->rascolinfo->raster_column, count, file));
  if (handle->xml_column_index < 0 && VL_vlmxinfo_has_xml_col(handle))
    handle->xml_column_index =
        static_cast<int16_t>(position(handle->xmlcolinfo->column, count, file));
  const Roles roles = {handle->spatial_column_index, position(target_spatial, target_count, target),
                       handle->raster_column_index,  position(target_raster, target_count, target),
                       handle->xml_column_index,     position(target_xml, target_count, target)};
  handle->target_spatial_column_index = static_cast<int16_t>(roles.target_spatial);
  handle->target_raster_column_index = static_cast<int16_t>(roles.target_raster);
  handle->target_xml_column_index = static_cast<int16_t>(roles.target_xml);
  if (!roles_agree(roles.file_spatial, roles.target_spatial, file, target) ||
      !roles_agree(roles.file_raster, roles.target_raster, file, target))
    return kConversion;
  handle->rowid_column_index = static_cast<int16_t>(position(handle->rowid_column, count, file));
  if (count < 1)
    return 0;
  rc = VLS_vlmxfile_alloc_column_maps(handle, opcode, count);
  if (rc != 0)
    return rc;

  FILE *out = VLS_vlmxfile_message_stream();
  bool object_paired = false, update_has_object = false;
  for (int32_t i = 0; i < count; ++i) {
    const VL_COLUMN_DEF &column = file[i];
    if (i == handle->rowid_column_index) {
      if (!updates(opcode))
        std::fprintf(out, "ROWID colume \"%s\" exists in export file's attribute. Drop\n",
                     column.column_name);
      continue;
    }
    const int32_t j = position(column.column_name, target_count, target);
    if (j < 0) {
      if (!updates(opcode))
        std::fprintf(out, "Warning: VLMX's column \"%s\" not found in target table.\n",
                     column.column_name);
      continue;
    }
    const Pairing how = pairing(target[j], column);
    if (how == Pairing::Refused)
      return kConversion;
    if (how != Pairing::Same) {
      std::fprintf(out, "\"%s\" column of VL_%s type, input data from VL_%s %s\n",
                   target[j].column_name, numeric_name(target[j].vlm_type),
                   numeric_name(column.vlm_type), how == Pairing::Warning ? "(warning)" : "");
      *exact = 0;
    }
    const bool object = i == roles.file_spatial || i == roles.file_raster || i == roles.file_xml;
    object_paired = object_paired || object;
    append(handle->map_file_columns, handle->map_target_columns, handle->map_column_names,
           &handle->map_count, i, j, column.column_name);
    if (updates(opcode) && !is_key(*handle, i)) {
      update_has_object = update_has_object || (object && i != roles.file_xml);
      append(handle->update_file_columns, handle->update_target_columns,
             handle->update_column_names, &handle->update_count, i, j, column.column_name);
    }
  }
  pair_by_role(handle, opcode, roles, target_spatial, target_raster, target_xml, object_paired,
               update_has_object);
  if (handle->map_count == 0) {
    std::free(handle->map_file_columns);
    std::free(handle->map_column_names);
    handle->map_file_columns = handle->map_target_columns = nullptr;
    handle->map_column_names = nullptr;
  }
  if (handle->update_count == 0) {
    std::free(handle->update_file_columns);
    std::free(handle->update_column_names);
    handle->update_file_columns = handle->update_target_columns = nullptr;
    handle->update_column_names = nullptr;
  }
  if (handle->map_count == 0 && handle->update_count == 0)
    handle->map_capacity = 0;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_unbind_values(int32_t count, const VL_COLUMN_DEF *columns,
                                                    void **values, int32_t mode)
{
  if (values == nullptr || columns == nullptr)
    return 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = columns[i].vlm_type;
    if (type == vlmx_type::kShape || type == vlmx_type::kRaster || type == vlmx_type::kXml)
      continue;
    if (!is_ordinary(type))
      return -53;
    if (mode == 1) {
      if (vlmx_type::is_large_object(type) && values[i] != nullptr)
        VLS_free_blob_info(static_cast<VLMX_BLOB *>(values[i]));
      std::free(values[i]);
    }
    values[i] = nullptr;
  }
  return 0;
}
