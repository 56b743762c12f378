// Export files through their description: created with its layer and
// columns, opened with the file's taken into it, closed, tested, described
// and their header listed.
#include "export/files/fileinfo_steps.h"

#include "export/handle/vlmx_handle.h"
#include "export/volumes/vlx_volume.h"

#include "gk_coordref.h"
#include "vlm_list.h"
#include "vlm_vlmxfile.h"
#include "vlm_xdrbuf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace fileinfo;

namespace
{

// What the variant byte of the files made here says: a final release.
constexpr int32_t kFinalVariant = 10;

// The description check and its name.
VL_ERROR_CODE named(const VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = VLS_fileinfo_ok(fileinfo); status != 0)
    return status;
  return fileinfo->name[0] != '\0' ? 0 : kNotInitialized;
}

VL_ERROR_CODE make_file(VL_FILEINFO *fileinfo)
{
  VL_VLMXINFO *handle = nullptr;
  VL_ERROR_CODE status = VL_vlmxinfo_create(&handle);
  if (status != 0)
    return status;
  status = VL_vlmxinfo_set_layerinfo(handle, &fileinfo->layerinfo);
  if (status == 0)
    status = VL_vlmxinfo_set_column_def(handle, fileinfo->num_columns, fileinfo->column_defs);
  if (status != 0) {
    VL_vlmxinfo_free(handle);
    return status;
  }
  // A refused create has freed the handle.
  status = VL_vlmxfile_create_handle(handle, fileinfo->name, VLX_VERSION_302, kFinalVariant);
  if (status != 0)
    return status;
  fileinfo->extfile_handle = handle;
  return VL_vlmxfile_write_header(handle);
}

void refuse_release(VL_VLMXINFO *handle, int32_t major)
{
  std::fprintf(stderr, "VLMX %d.x exportfile is not supported. \n", major);
  if (VL_vlmxfile_close_handle(handle) != 0)
    VL_vlmxinfo_free(handle);
}

// The file's layer and columns into the description.
VL_ERROR_CODE take_file_schema(VL_FILEINFO *fileinfo, VL_VLMXINFO *handle)
{
  GkCoordRefFree(fileinfo->layerinfo.coordref);
  fileinfo->layerinfo.coordref = nullptr;
  if (const VL_ERROR_CODE status = VL_vlmxinfo_get_layerinfo(handle, &fileinfo->layerinfo);
      status != 0)
    return status;
  fileinfo->lyr_eflags = fileinfo->layerinfo.eflags;
  char letters[VLS_DECODE_SIZE] = "";
  VLS_decode_eflags(fileinfo->lyr_eflags, letters);
  std::snprintf(fileinfo->feat_class, sizeof fileinfo->feat_class, "%s", letters);
  int32_t count = 0;
  VL_COLUMN_DEF *columns = nullptr;
  if (const VL_ERROR_CODE status = VL_vlmxinfo_get_column_def(handle, &count, &columns);
      status != 0)
    return status;
  std::free(fileinfo->column_defs);
  fileinfo->column_defs = columns;
  fileinfo->num_columns = static_cast<int16_t>(count);
  return VL_vlmxfile_alloc_feature(handle);
}

} // namespace

VL_ERROR_CODE fileinfo::open_file(const VL_FILEINFO *fileinfo, bool for_writing,
                                  VL_VLMXINFO **handle)
{
  VL_VLMXINFO *open = fileinfo->extfile_handle;
  XDRBUF *stream = nullptr;
  if (open == nullptr || VLXVOLINFO_get_xdrbufinfo(open->volinfo, &stream) != 0 ||
      stream == nullptr)
    return kNotInitialized;
  if (for_writing && XDRBUF_is_encode(stream) == 0)
    return kInvalidOperation;
  *handle = open;
  return 0;
}

extern "C" VL_ERROR_CODE VL_file_create_API(VL_FILEINFO *fileinfo, int16_t num_columns,
                                            VL_COLUMN_DEF *column_defs)
{
  if (const VL_ERROR_CODE status = named(fileinfo); status != 0)
    return status;
  if (num_columns > 0)
    if (const VL_ERROR_CODE status = store_columns(fileinfo, num_columns, column_defs); status != 0)
      return status;
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  if (fileinfo->extfile_handle != nullptr || VL_vlmxfile_exist(fileinfo->name) != 0)
    return kExists;
  if (fileinfo->file_version == 2)
    return kNotBuilt;
  if (fileinfo->file_version != kMajorRelease)
    return kInvalidValue;
  return make_file(fileinfo);
}

extern "C" VL_ERROR_CODE VL_file_open_API(VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = named(fileinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  if (fileinfo->extfile_handle != nullptr)
    return kInvalidValue; // close the open file first
  char path[VL_VLMXFILE_NAME_MAX + 5] = "";
  if (VL_vlmxfile_find(fileinfo->name, path) == 0)
    return kNotFound;
  VL_VLMXINFO *handle = nullptr;
  if (const VL_ERROR_CODE status = VL_vlmxinfo_create(&handle); status != 0)
    return status;
  int32_t major = 0, minor = 0, patch = 0, variant = 0;
  if (const VL_ERROR_CODE status =
          VL_vlmxfile_open_handle(handle, path, &major, &minor, &patch, &variant);
      status != 0) {
    if (VL_vlmxfile_close_handle(handle) != 0)
      VL_vlmxinfo_free(handle);
    return status;
  }
  fileinfo->file_version = major;
  if (major == 8 || major == 2) {
    refuse_release(handle, major);
    return kUnsupportedRelease;
  }
  if (major != kMajorRelease) {
    if (VL_vlmxfile_close_handle(handle) != 0)
      VL_vlmxinfo_free(handle);
    return kNotInitialized;
  }
  if (const VL_ERROR_CODE status = VL_vlmxfile_read_header(handle); status != 0) {
    if (VL_vlmxfile_close_handle(handle) != 0)
      VL_vlmxinfo_free(handle);
    return status;
  }
  // An open that fails leaves no file open.
  const VL_ERROR_CODE status = take_file_schema(fileinfo, handle);
  if (status != 0) {
    if (VL_vlmxfile_close_handle(handle) != 0)
      VL_vlmxinfo_free(handle);
    return status;
  }
  fileinfo->extfile_handle = handle;
  return 0;
}

extern "C" VL_ERROR_CODE VL_file_close_API(VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = named(fileinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  if (fileinfo->extfile_handle == nullptr)
    return kNullPointer;
  const VL_ERROR_CODE status = VL_vlmxfile_close_handle(fileinfo->extfile_handle);
  if (status == 0)
    fileinfo->extfile_handle = nullptr;
  return status;
}

extern "C" int32_t VL_file_exist_API(const VL_FILEINFO *fileinfo, int32_t *status)
{
  int32_t ignored = 0;
  int32_t &why = status != nullptr ? *status : ignored;
  why = named(fileinfo);
  if (why == 0)
    why = type_status(fileinfo->file_type);
  if (why != 0)
    return 0;
  const int32_t exists = VL_vlmxfile_exist(fileinfo->name) != 0 ? 1 : 0;
  why = exists != 0 ? kExists : kNotFound;
  return exists;
}

extern "C" VL_ERROR_CODE VL_file_describe_API(const VL_FILEINFO *fileinfo, int16_t *num_columns,
                                              VL_COLUMN_DEF **column_defs)
{
  return VLS_fileinfo_get_column_def(fileinfo, num_columns, column_defs);
}

extern "C" void VL_file_free_descriptions_API(VL_COLUMN_DEF *column_defs)
{
  std::free(column_defs);
}

extern "C" VL_ERROR_CODE VLS_file_list_header(const VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = VLS_any_connections(); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VLS_fileinfo_ok(fileinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
    return status;
  if (fileinfo->extfile_handle == nullptr)
    return kNotInitialized;
  return VL_vlmxfile_list_header(fileinfo->extfile_handle);
}
