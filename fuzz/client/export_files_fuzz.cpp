// Feeds arbitrary bytes as an export file: the volume headers, the file
// header and the bytes after it. Byte 0 picks the form: 0 one volume
// file; 1 two volumes, the rest cut where byte 1 (of 256 parts) says; 2
// one volume file read through a file description as a bound stream reads
// it; 4 one volume file whose records' rasters leave their tiles for the
// raster data callback. The file is opened, its header read, then its
// records read to the end through the statistics pass, which lists every
// shape and value (to a stream that discards them), or handed to a row
// column by column, or read one by one with each raster's tiles taken
// through the callback; a file without columns has its data read as
// longs.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/scratch_folder.h"
#include "export/handle/vlmx_handle.h"
#include "export/rasters/vlmx_rasters.h"
#include "export/records/vlmx_stream_rows.h"
#include "export/volumes/vlx_volume.h"

#include "gk_coordref.h"
#include "vlm_file_api.h"
#include "vlm_row.h"

namespace
{

void read_file(const std::string &path)
{
  VL_VLMXINFO *handle = nullptr;
  if (VL_vlmxinfo_create(&handle) != 0)
    return;
  if (VL_vlmxfile_open_handle(handle, path.c_str(), nullptr, nullptr, nullptr, nullptr) == 0 &&
      VL_vlmxfile_read_header(handle) == 0 && VL_vlmxfile_alloc_feature(handle) == 0) {
    int32_t value = 0;
    VL_VLMXSTATS stats{};
    if (handle->column_count > 0)
      VL_vlmxfile_get_statistics(handle, VLX_LIST_SHAPES_AND_VALUES | VLX_LIST_OBJECTS_AND_NULLS,
                                 &stats);
    else
      for (int i = 0; i < 100000 && VLXVOL_read_long(handle->volinfo, &value) == 0; ++i) {
      }
  }
  if (VL_vlmxfile_close_handle(handle) != 0)
    VL_vlmxinfo_free(handle);
}

// The records read with their rasters' tiles left for the raster load,
// each raster's tiles then taken through the raster data callback as the
// load takes them.
void read_tiles(const std::string &path)
{
  VL_VLMXINFO *handle = nullptr;
  if (VL_vlmxinfo_create(&handle) != 0)
    return;
  if (VL_vlmxfile_open_handle(handle, path.c_str(), nullptr, nullptr, nullptr, nullptr) == 0 &&
      VL_vlmxfile_read_header(handle) == 0 && VL_vlmxfile_alloc_feature(handle) == 0 &&
      VL_vlmxinfo_set_tile_callback_mode(handle, 1) == 0) {
    int16_t raster = -1;
    for (int16_t i = 0; i < handle->column_count && raster < 0; ++i)
      if (handle->column_defs[i].vlm_type == 9)
        raster = i;
    for (int record = 0; record < 1000 && VL_vlmxfile_read_record(handle) == 0; ++record) {
      if (raster < 0 || handle->indicators[raster] == 1)
        continue;
      void *tiles = nullptr;
      int32_t count = 1;
      for (int row = 0; row < 100000 && count > 0; ++row)
        if (VLS_RasterDataCallBack_func(handle, &tiles, &count, nullptr, nullptr) != 0)
          break;
    }
  }
  if (VL_vlmxfile_close_handle(handle) != 0)
    VL_vlmxinfo_free(handle);
}

// The file opened through a description, its columns other than rasters
// handed to a row record after record.
void read_rows(const std::string &path)
{
  VL_FILEINFO fileinfo{};
  if (VLS_initialize_fileinfo(&fileinfo) == 0) {
    std::snprintf(fileinfo.name, sizeof fileinfo.name, "%s", path.c_str());
    fileinfo.file_type = VL_FILEINFO_OBJECT_TYPE_EXPORT_FMT;
    fileinfo.file_version = 3;
    VL_file_open_API(&fileinfo);
    if (fileinfo.extfile_handle != nullptr) {
      VL_VLMXINFO *handle = fileinfo.extfile_handle;
      Row_Pointers row{};
      row.columns = static_cast<VL_COLUMN_DEF *>(
          std::calloc(static_cast<size_t>(handle->column_count), sizeof(VL_COLUMN_DEF)));
      for (int16_t i = 0; row.columns != nullptr && i < handle->column_count; ++i)
        if (handle->column_defs[i].vlm_type != 9)
          row.columns[row.num_columns++] = handle->column_defs[i];
      if (row.num_columns > 0 &&
          VLS_vlmxfile_init_stream_row_for_read(handle, row.num_columns, row.columns) == 0 &&
          VLS_allocate_row_pointers(&row, 0) == 0)
        for (int i = 0; i < 100000 && VLS_vlmxfile_read_stream_row(handle, &row) == 0; ++i) {
        }
      VLS_free_row_pointers(&row);
      std::free(row.columns);
      if (VL_file_close_API(&fileinfo) != 0)
        VL_vlmxinfo_free(fileinfo.extfile_handle);
    }
  }
  std::free(fileinfo.column_defs);
  GkCoordRefFree(fileinfo.layerinfo.coordref);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static FILE *discarded = [] {
    FILE *stream = std::fopen("/dev/null", "w");
    VL_vlmxfile_set_message_stream(stream);
    return stream;
  }();
  (void)discarded;
  if (size < 2)
    return 0;
  if (data[0] % 2 == 0) {
    std::string path = vlm_fuzz::write_scratch_file("single", data + 1, size - 1);
    if (!path.empty()) {
      if (data[0] % 4 == 2)
        read_rows(path);
      else if (data[0] % 8 == 4)
        read_tiles(path);
      else
        read_file(path);
    }
    return 0;
  }
  size_t rest = size - 2;
  size_t cut = rest * data[1] / 256;
  std::string first = vlm_fuzz::write_scratch_file("multi.000", data + 2, cut);
  std::string second = vlm_fuzz::write_scratch_file("multi.001", data + 2 + cut, rest - cut);
  if (!first.empty() && !second.empty())
    read_file(first);
  return 0;
}
