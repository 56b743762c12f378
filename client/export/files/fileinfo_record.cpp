// The export-file description: its life cycle, name, layer, type,
// version and column definitions.
#include "export/files/fileinfo_steps.h"

#include "gk_coordref.h"
#include "vlm_compressed_feature.h"
#include "vlm_layerinfo_api.h"
#include "vlm_list.h"
#include "vlm_record_checks.h"

#include <cstdlib>
#include <cstring>

using namespace fileinfo;

namespace
{

constexpr char kTag[4] = {'E', 'x', 'F', '\0'};
constexpr char kFreedTag[4] = {'F', 'x', 'E', '\0'};
constexpr size_t kNameMax = sizeof(VL_FILEINFO::name) - 1;
constexpr size_t kClassMax = sizeof(VL_FILEINFO::feat_class) - 1;
constexpr VL_ERROR_CODE kServerMemory = -12;
constexpr VL_ERROR_CODE kTypeAlreadySet = -160;
// Entity bits besides the shape types that a layer of the letters takes.
constexpr int32_t kEntityBits =
    VL_ENTITY_Z | VL_ENTITY_MEASURES | VL_ENTITY_ANNOTATION | VL_ENTITY_CAD;

// The connection check, then the description's.
VL_ERROR_CODE checked(const VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  return VLS_fileinfo_ok(fileinfo);
}

VL_ERROR_CODE give_layer_flags(VL_LAYERINFO *layer, int32_t eflags)
{
  if (const VL_ERROR_CODE status =
          VL_layerinfo_set_shape_types_API(layer, eflags & VL_LAYER_SHAPE_TYPES);
      status != 0)
    return status;
  layer->eflags |= eflags & kEntityBits;
  return 0;
}

} // namespace

VL_ERROR_CODE fileinfo::type_status(int32_t file_type)
{
  if (file_type == VL_FILEINFO_OBJECT_TYPE_SHAPEFILE ||
      file_type == VL_FILEINFO_OBJECT_TYPE_COVERAGE)
    return kNotBuilt;
  return file_type == VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT ? 0 : kUnsupportedType;
}

extern "C" VL_ERROR_CODE VLS_fileinfo_ok(const VL_FILEINFO *fileinfo)
{
  return fileinfo != nullptr && std::memcmp(fileinfo->tag, kTag, 4) == 0 ? 0 : kNotInitialized;
}

extern "C" VL_ERROR_CODE VLS_initialize_fileinfo(VL_FILEINFO *fileinfo)
{
  if (fileinfo == nullptr)
    return kNullPointer;
  std::memset(fileinfo, 0, sizeof *fileinfo);
  std::memcpy(fileinfo->tag, kTag, 4);
  return VLS_initialize_layerinfo(&fileinfo->layerinfo);
}

extern "C" VL_ERROR_CODE VL_fileinfo_create_API(VL_FILEINFO **fileinfo)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (fileinfo == nullptr)
    return kNullPointer;
  auto *made = static_cast<VL_FILEINFO *>(std::calloc(1, sizeof(VL_FILEINFO)));
  if (made == nullptr)
    return kServerMemory;
  *fileinfo = made;
  return VLS_initialize_fileinfo(made);
}

extern "C" void VL_fileinfo_free_API(VL_FILEINFO *fileinfo)
{
  if (fileinfo == nullptr)
    return;
  std::memcpy(fileinfo->tag, kFreedTag, 4);
  std::free(fileinfo->column_defs);
  GkCoordRefFree(fileinfo->layerinfo.coordref);
  std::free(fileinfo);
}

extern "C" VL_ERROR_CODE VL_fileinfo_duplicate_API(const VL_FILEINFO *src_fileinfo,
                                                   VL_FILEINFO *tgt_fileinfo)
{
  if (const VL_ERROR_CODE status = checked(src_fileinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_fileinfo_ok(tgt_fileinfo); status != 0)
    return status;
  if (src_fileinfo == tgt_fileinfo)
    return 0;
  // The target keeps its own layer record (and coordinate reference) and
  // gets no column definitions or file of the source's.
  VL_LAYERINFO layer = tgt_fileinfo->layerinfo;
  VL_COLUMN_DEF *columns = tgt_fileinfo->column_defs;
  std::memcpy(tgt_fileinfo, src_fileinfo, sizeof *tgt_fileinfo);
  tgt_fileinfo->layerinfo = layer;
  tgt_fileinfo->column_defs = nullptr;
  tgt_fileinfo->num_columns = 0;
  tgt_fileinfo->extfile_handle = nullptr;
  std::free(columns);
  if (const VL_ERROR_CODE status =
          VL_layerinfo_duplicate_API(&src_fileinfo->layerinfo, &tgt_fileinfo->layerinfo);
      status != 0)
    return status;
  int32_t count = 0;
  VL_COLUMN_DEF *copy = nullptr;
  if (const VL_ERROR_CODE status = VLS_column_def_duplicate(
          src_fileinfo->num_columns, src_fileinfo->column_defs, &count, &copy);
      status != 0)
    return status;
  tgt_fileinfo->column_defs = copy;
  tgt_fileinfo->num_columns = static_cast<int16_t>(count);
  return 0;
}

extern "C" VL_ERROR_CODE VL_fileinfo_set_name_API(VL_FILEINFO *fileinfo, const char *name)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (name == nullptr)
    return kNullPointer;
  const size_t length = strnlen(name, kNameMax + 1);
  if (length > kNameMax)
    return kInvalidValue;
  std::memcpy(fileinfo->name, name, length);
  fileinfo->name[length] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VL_fileinfo_get_name_API(const VL_FILEINFO *fileinfo, char *name)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (name == nullptr)
    return kNullPointer;
  const size_t length = strnlen(fileinfo->name, kNameMax);
  std::memcpy(name, fileinfo->name, length);
  name[length] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VL_fileinfo_set_layerinfo_API(VL_FILEINFO *fileinfo,
                                                       const VL_LAYERINFO *layerInfo)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VL_layerinfo_duplicate_API(layerInfo, &fileinfo->layerinfo);
      status != 0)
    return status;
  if (fileinfo->file_type == VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT && fileinfo->lyr_eflags != 0)
    return give_layer_flags(&fileinfo->layerinfo, fileinfo->lyr_eflags);
  return 0;
}

extern "C" VL_ERROR_CODE VL_fileinfo_get_layerinfo_API(const VL_FILEINFO *fileinfo,
                                                       VL_LAYERINFO *layerInfo)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (layerInfo == nullptr)
    return kNullPointer;
  return VL_layerinfo_duplicate_API(&fileinfo->layerinfo, layerInfo);
}

extern "C" VL_ERROR_CODE VL_fileinfo_set_type_API(VL_FILEINFO *fileinfo, int32_t file_type,
                                                  const char *feat_class)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  const char *letters = feat_class != nullptr ? feat_class : "";
  if (strnlen(letters, kClassMax + 1) > kClassMax)
    return kInvalidValue;
  if (fileinfo->file_type != 0 && fileinfo->file_type != file_type)
    return kTypeAlreadySet;
  if (const VL_ERROR_CODE status = type_status(file_type); status != 0)
    return status;
  if (letters[0] != '\0') {
    int32_t eflags = 0;
    if (const VL_ERROR_CODE status = VLS_encode_eflags(letters, &eflags); status != 0)
      return status;
    fileinfo->lyr_eflags = eflags;
    if (const VL_ERROR_CODE status = give_layer_flags(&fileinfo->layerinfo, eflags); status != 0)
      return status;
    std::strcpy(fileinfo->feat_class, letters);
  }
  fileinfo->file_version = kMajorRelease;
  fileinfo->file_type = file_type;
  return 0;
}

extern "C" VL_ERROR_CODE VL_fileinfo_get_type_API(const VL_FILEINFO *fileinfo, int32_t *file_type,
                                                  char *feat_class)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (file_type == nullptr || feat_class == nullptr)
    return kNullPointer;
  *file_type = 0;
  feat_class[0] = '\0';
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  *file_type = fileinfo->file_type;
  const size_t length = strnlen(fileinfo->feat_class, kClassMax);
  std::memcpy(feat_class, fileinfo->feat_class, length);
  feat_class[length] = '\0';
  return 0;
}

extern "C" VL_ERROR_CODE VLS_fileinfo_set_version(VL_FILEINFO *fileinfo, int32_t version)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  const VL_ERROR_CODE type = type_status(fileinfo->file_type);
  if (type == kNotBuilt)
    return version == 0 ? 0 : kUnsupportedType;
  if (type != 0)
    return type;
  if (version == 0 || version == kMajorRelease) {
    fileinfo->file_version = kMajorRelease;
    return 0;
  }
  return version == 2 ? kUnsupportedType : kInvalidValue;
}

extern "C" VL_ERROR_CODE VLS_fileinfo_get_version(const VL_FILEINFO *fileinfo, int32_t *version)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (version == nullptr)
    return kNullPointer;
  *version = 0;
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  *version = fileinfo->file_version;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_fileinfo_set_column_def(VL_FILEINFO *fileinfo, int16_t num_columns,
                                                     const VL_COLUMN_DEF *column_defs)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  return fileinfo::store_columns(fileinfo, num_columns, column_defs);
}

VL_ERROR_CODE fileinfo::store_columns(VL_FILEINFO *fileinfo, int16_t num_columns,
                                      const VL_COLUMN_DEF *column_defs)
{
  if (num_columns < 1)
    return kInvalidValue;
  if (column_defs == nullptr)
    return kNullPointer;
  if (const VL_ERROR_CODE status = VLS_verify_column_def(num_columns, column_defs); status != 0)
    return status;
  int32_t count = 0;
  VL_COLUMN_DEF *copy = nullptr;
  if (const VL_ERROR_CODE status =
          VLS_column_def_duplicate(num_columns, column_defs, &count, &copy);
      status != 0)
    return status;
  for (int32_t i = 0; i < count; ++i)
    copy[i].row_id_type = kNoRowId;
  std::free(fileinfo->column_defs);
  fileinfo->column_defs = copy;
  fileinfo->num_columns = static_cast<int16_t>(count);
  return 0;
}

extern "C" VL_ERROR_CODE VLS_fileinfo_get_column_def(const VL_FILEINFO *fileinfo,
                                                     int16_t *num_columns,
                                                     VL_COLUMN_DEF **column_defs)
{
  if (const VL_ERROR_CODE status = checked(fileinfo); status != 0)
    return status;
  if (num_columns == nullptr || column_defs == nullptr)
    return kNullPointer;
  if (fileinfo->name[0] == '\0')
    return kNotInitialized;
  if (fileinfo->column_defs == nullptr || fileinfo->num_columns < 1)
    return kNoColumn;
  int32_t count = 0;
  VL_COLUMN_DEF *copy = nullptr;
  if (const VL_ERROR_CODE status =
          VLS_column_def_duplicate(fileinfo->num_columns, fileinfo->column_defs, &count, &copy);
      status != 0)
    return status;
  *num_columns = static_cast<int16_t>(count);
  *column_defs = copy;
  return 0;
}
