// Streams bound to an export file: for reading its records, or for
// appending a record at every execute of an insert.
#include "export/files/fileinfo_steps.h"

#include "connection/stream/stream_members.h"
#include "export/records/vlmx_stream_rows.h"

#include "gk_coordref.h"
#include "vlm_anno.h"
#include "vlm_compressed_feature.h"
#include "vlm_request.h"
#include "vlm_shape_api.h"
#include "vlm_stream_ops.h"
#include "vlm_vlmxfile.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

using namespace fileinfo;

namespace
{

constexpr VL_ERROR_CODE kStreamInProgress = -52;
constexpr VL_ERROR_CODE kOutOfMemory = -13;

enum class Binding { read, insert };

VL_ERROR_CODE check_request(const VL_STREAM &stream, const VL_FILEINFO *fileinfo, int16_t count,
                            char *const *columns)
{
  if (const VL_ERROR_CODE status = VLS_fileinfo_ok(fileinfo); status != 0)
    return status;
  if (fileinfo->name[0] == '\0')
    return kNotInitialized;
  if (count < 1)
    return kInvalidValue;
  if (columns == nullptr)
    return kNullPointer;
  for (int16_t i = 0; i < count; ++i) {
    if (columns[i] == nullptr)
      return kNullPointer;
    if (columns[i][0] == '\0')
      return kInvalidValue;
  }
  return stream.state > VL_STREAM_STATE_FRESH ? kStreamInProgress : 0;
}

// The definitions of the requested columns: the first file column of each
// name, case ignored when reading, exact when inserting.
VL_ERROR_CODE requested_columns(const VL_FILEINFO &fileinfo, int16_t count, char *const *names,
                                Binding binding, VL_COLUMN_DEF **columns)
{
  auto *made =
      static_cast<VL_COLUMN_DEF *>(std::calloc(static_cast<size_t>(count), sizeof(VL_COLUMN_DEF)));
  if (made == nullptr)
    return kOutOfMemory;
  for (int16_t j = 0; j < count; ++j) {
    const VL_COLUMN_DEF *found = nullptr;
    for (int16_t i = 0; i < fileinfo.num_columns && found == nullptr; ++i) {
      const char *name = fileinfo.column_defs[i].column_name;
      if (binding == Binding::read ? strcasecmp(name, names[j]) == 0
                                   : std::strcmp(name, names[j]) == 0)
        found = &fileinfo.column_defs[i];
    }
    if (found == nullptr) {
      std::free(made);
      return kNoColumn;
    }
    made[j] = *found;
  }
  *columns = made;
  return 0;
}

// Shape columns take the layer's entity flags and a copy of its
// coordinate reference.
VL_ERROR_CODE prepare_columns(VL_STREAM &stream, const VL_LAYERINFO &layer)
{
  if (streams::allocate_column_records(stream) != 0)
    return kOutOfMemory;
  const Row_Pointers &row = stream.row;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    stream.column_shape_flags[i] = layer.eflags;
    VL_COORDREF *&slot = stream.column_coordrefs[i];
    GK_ERROR_CODE status = GkCoordRefCreate(&slot);
    if (status == GK_SUCCESS && layer.coordref != nullptr)
      status = GkCoordRefDuplicate(layer.coordref, slot);
    if (status != GK_SUCCESS)
      return VLS_map_shape_error_to_client(status);
  }
  return 0;
}

// The row of an insert: every column null, shape values ready for the
// annotation and CAD data their flags allow.
VL_ERROR_CODE prepare_insert_row(VL_STREAM &stream)
{
  Row_Pointers &row = stream.row;
  if (const VL_ERROR_CODE status = VLS_allocate_row_pointers(&row, 0); status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? kOutOfMemory : status;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    row.values[i] = row.storage[i];
    row.indicators[i] = VL_IND_NULL;
    if (row.columns[i].vlm_type != VL_SHAPE_TYPE)
      continue;
    auto &shape = *static_cast<VL_SHAPE *>(row.storage[i]);
    const int32_t flags = stream.column_shape_flags[i];
    if ((flags & VL_ENTITY_ANNOTATION) != 0 && shape.anno == nullptr &&
        VLS_anno_create(&shape.anno) != 0)
      return kOutOfMemory;
    if ((flags & VL_ENTITY_CAD) != 0 && shape.cad == nullptr)
      if (const VL_ERROR_CODE status = VL_cad_create(&shape.cad); status != 0)
        return status;
  }
  return 0;
}

VL_ERROR_CODE bind_for_reading(VL_STREAM &stream, VL_FILEINFO *fileinfo)
{
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(&stream, VLS_BUFFERS_READ); status != 0)
    return status;
  if (const VL_ERROR_CODE status = prepare_columns(stream, fileinfo->layerinfo); status != 0)
    return status;
  stream.operation = VL_STREAM_OP_FILE_QUERY;
  stream.state = VL_STREAM_STATE_SET_UP;
  return 0;
}

VL_ERROR_CODE bind_for_insert(VL_STREAM &stream, VL_FILEINFO *fileinfo)
{
  stream.rowid_count = 0;
  stream.next_rowid = 0;
  stream.registration_id = 0;
  if (const VL_ERROR_CODE status = VLS_stream_get_buffers(&stream, VLS_BUFFERS_FILL); status != 0)
    return status;
  if (const VL_ERROR_CODE status = prepare_columns(stream, fileinfo->layerinfo); status != 0)
    return status;
  if (const VL_ERROR_CODE status = prepare_insert_row(stream); status != 0)
    return status;
  stream.operation = VL_STREAM_OP_INSERT;
  stream.state = VL_STREAM_STATE_SET_UP;
  VL_VLMXINFO *handle = fileinfo->extfile_handle;
  if (VL_vlmxfile_exist(fileinfo->name) == 0)
    return kNotFound;
  if (const VL_ERROR_CODE status = VL_vlmxfile_alloc_feature(handle); status != 0)
    return status;
  return VLS_vlmxfile_init_stream_row_for_write(handle, stream.row.num_columns, stream.row.columns);
}

VL_ERROR_CODE bind(VL_STREAM &stream, VL_FILEINFO *fileinfo, int16_t count, char **names,
                   Binding binding)
{
  if (const VL_ERROR_CODE status = check_request(stream, fileinfo, count, names); status != 0)
    return status;
  // Rows go only to a file open for writing.
  if (binding == Binding::insert) {
    if (const VL_ERROR_CODE status = type_status(fileinfo->file_type); status != 0)
      return status;
    VL_VLMXINFO *handle = nullptr;
    if (const VL_ERROR_CODE status = open_file(fileinfo, true, &handle); status != 0)
      return status;
  }
  VL_COLUMN_DEF *columns = nullptr;
  if (const VL_ERROR_CODE status = requested_columns(*fileinfo, count, names, binding, &columns);
      status != 0)
    return status;
  streams::release_result(stream);
  stream.row.columns = columns;
  stream.row.num_columns = count;
  stream.file_info = fileinfo;
  return binding == Binding::read ? bind_for_reading(stream, fileinfo)
                                  : bind_for_insert(stream, fileinfo);
}

VL_ERROR_CODE bound_request(VL_STREAM *stream, VL_FILEINFO *fileinfo, int16_t count, char **names,
                            Binding binding)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  return VLS_stream_return(stream, bind(*stream, fileinfo, count, names, binding), 1);
}

} // namespace

extern "C" VL_ERROR_CODE VL_stream_query_from_file_API(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                                       int16_t num_attributes, char **columns)
{
  return bound_request(stream, fileinfo, num_attributes, columns, Binding::read);
}

extern "C" VL_ERROR_CODE VL_stream_insert_into_file_API(VL_STREAM *stream, VL_FILEINFO *fileinfo,
                                                        int16_t num_attributes, char **columns)
{
  return bound_request(stream, fileinfo, num_attributes, columns, Binding::insert);
}
