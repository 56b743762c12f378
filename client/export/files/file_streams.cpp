// The steps the stream operations take for a stream bound to an export
// file: the execute of a read, each fetched record, each inserted row.
#include "export/files/fileinfo_steps.h"

#include "export/records/vlmx_stream_rows.h"

#include "vlm_file_stream.h"

using namespace fileinfo;

namespace
{

// The open file of a bound stream.
VL_ERROR_CODE bound_file(const VL_STREAM *stream, bool for_writing, VL_VLMXINFO **handle)
{
  if (VLS_stream_is_external_file(stream) == 0)
    return kInvalidOperation;
  if (const VL_ERROR_CODE status = type_status(stream->file_info->file_type); status != 0)
    return status;
  return open_file(stream->file_info, for_writing, handle);
}

} // namespace

extern "C" int32_t VLS_stream_is_external_file(const VL_STREAM *stream)
{
  return stream != nullptr && VLS_fileinfo_ok(stream->file_info) == 0 ? 1 : 0;
}

extern "C" VL_ERROR_CODE VLS_stream_execute_init_file_query(VL_STREAM *stream)
{
  VL_VLMXINFO *handle = nullptr;
  if (const VL_ERROR_CODE status = bound_file(stream, false, &handle); status != 0)
    return status;
  Row_Pointers &row = stream->row;
  if (const VL_ERROR_CODE status =
          VLS_vlmxfile_init_stream_row_for_read(handle, row.num_columns, row.columns);
      status != 0)
    return status;
  const VL_ERROR_CODE status = VLS_allocate_row_pointers(&row, 0);
  return status == VLS_NO_MEMORY_INTERNAL ? -13 : status;
}

extern "C" VL_ERROR_CODE VLS_stream_read_row_from_file(VL_STREAM *stream)
{
  VL_VLMXINFO *handle = nullptr;
  if (const VL_ERROR_CODE status = bound_file(stream, false, &handle); status != 0)
    return status;
  return VLS_vlmxfile_read_stream_row(handle, &stream->row);
}

extern "C" VL_ERROR_CODE VLS_stream_write_row_to_file(VL_STREAM *stream)
{
  VL_VLMXINFO *handle = nullptr;
  if (const VL_ERROR_CODE status = bound_file(stream, true, &handle); status != 0)
    return status;
  return VLS_vlmxfile_write_stream_row(handle, &stream->row);
}
