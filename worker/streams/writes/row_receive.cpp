// One row received outside a buffer with its large objects, the shapes of
// a row checked, and the rest of a failed buffer read and dropped.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "gks_verify.h"
#include "main/server_connection.h"
#include "streams/writes/row_writes.h"
#include "vlm_channel_values.h"
#include "vlm_compressed_feature.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"
#include "vlm_wstring.h"
#include "vlm_xmldoc.h"

namespace
{

constexpr VL_ERROR_CODE kNetworkError = -10;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kFileError = -79;

bool is_lob(VL_COLUMN_TYPE type)
{
  return type == VL_BLOB_TYPE || type == VL_CLOB_TYPE || type == VL_NCLOB_TYPE;
}

VL_BLOB_INFO *lob_record(Row_Pointers &row, int16_t column)
{
  auto *value = static_cast<VL_BLOB_INFO *>(row.storage[column]);
  row.values[column] = value;
  return value;
}

// A file of the temporary folder that no other name reaches: made owner
// only and exclusive, and unlinked at once, so that nothing is left behind
// whatever happens to the row. -1 when it cannot be made.
int open_spool_file(const char *folder)
{
  std::string name = (folder && *folder) ? folder : "/tmp";
  name += "/vlmblobXXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0)
    unlink(name.c_str());
  return fd;
}

// Reads a spooled object back into its value.
bool read_back(int fd, VL_BLOB_INFO *value)
{
  auto *bytes = static_cast<unsigned char *>(
      std::realloc(value->blob_buffer, value->blob_length > 0 ? value->blob_length : 1));
  if (!bytes)
    return false;
  value->blob_buffer = bytes;
  if (lseek(fd, 0, SEEK_SET) != 0)
    return false;
  int32_t done = 0;
  while (done < value->blob_length) {
    const ssize_t got = read(fd, bytes + done, static_cast<size_t>(value->blob_length - done));
    if (got <= 0)
      return false;
    done += static_cast<int32_t>(got);
  }
  return true;
}

VL_ERROR_CODE file_failure(Server_Stream *stream, int error_number)
{
  stream->error.vlm_error = kFileError;
  stream->error.ext_error = error_number;
  return kFileError;
}

// Frees the row's objects on a failed receive.
VL_ERROR_CODE receive_failure(Server_Stream *stream, VL_ERROR_CODE status)
{
  S_free_row_lobs(0, &stream->row);
  return status;
}

} // namespace

extern "C" {

void S_free_row_lobs(int32_t free_xml, Row_Pointers *row)
{
  for (int16_t i = 0; i < row->num_columns; ++i) {
    if (!row->storage || !row->storage[i])
      continue;
    if (free_xml && row->columns[i].vlm_type == VL_XML_TYPE) {
      auto *document = static_cast<VL_XMLDOC *>(row->storage[i]);
      if (document->capacity > 0)
        std::free(document->text);
      document->text = nullptr;
      document->capacity = 0;
      document->length = 0;
      continue;
    }
    if (!is_lob(row->columns[i].vlm_type))
      continue;
    auto *value = static_cast<VL_BLOB_INFO *>(row->storage[i]);
    std::free(value->blob_buffer);
    value->blob_buffer = nullptr;
    value->blob_length = 0;
  }
}

VL_ERROR_CODE S_receive_direct_blobs(CHANLSYS *channel, Server_Stream *stream, int16_t first)
{
  Row_Pointers &row = stream->row;
  const Server_Connection *conn = stream->connection;
  struct Spooled {
    int fd;
    VL_BLOB_INFO *value;
  };
  std::vector<Spooled> spooled;
  VL_ERROR_CODE kept = 0; // a failure that lets the channel go on
  int kept_errno = 0;
  VL_ERROR_CODE broken = 0; // a failure of the channel itself
  for (int16_t i = first; i < row.num_columns; ++i) {
    if (!is_lob(row.columns[i].vlm_type) || row.indicators[i] == VL_IND_NULL)
      continue;
    VL_BLOB_INFO *value = lob_record(row, i);
    std::free(value->blob_buffer);
    value->blob_buffer = nullptr;
    value->blob_length = 0;
    int32_t length = 0;
    if (broken == 0 && CH_read_long(channel, &length) != 0)
      broken = kNetworkError;
    if (broken != 0)
      continue;
    int fd = -1;
    if (length > conn->blob_memory && kept == 0) {
      fd = open_spool_file(conn->temp_path);
      if (fd < 0) {
        kept = kFileError;
        kept_errno = errno;
      }
    }
    const VL_ERROR_CODE status = VLS_read_direct_blob(channel, 0, kept != 0 ? 1 : 0, fd, value);
    if (fd >= 0)
      spooled.push_back({fd, value});
    if (status == kFileError && kept == 0) {
      kept = kFileError;
      kept_errno = errno;
    } else if (status != 0 && status != kFileError) {
      broken = status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
    }
  }
  VL_ERROR_CODE result = broken != 0 ? broken : kept;
  if (result == kFileError)
    file_failure(stream, kept_errno);
  for (const Spooled &file : spooled) {
    if (result == 0 && !read_back(file.fd, file.value))
      result = file_failure(stream, errno);
    close(file.fd);
  }
  return result == 0 ? 0 : receive_failure(stream, result);
}

VL_ERROR_CODE S_verify_row_shape(VL_SHAPE *shape, VLS_ERROR_LOG *)
{
  VL_ERROR_CODE status = VLS_feature_uncompress(1, shape);
  if (status == 0 && (shape->geometry.flags & GK_VERIFY_PENDING_FLAG) != 0) {
    const GK_ERROR_CODE verified = GksShapeVerify(&shape->geometry);
    if (verified != GK_SUCCESS)
      return VLS_map_shape_error_to_vlm(verified);
    shape->geometry.flags &= static_cast<uint16_t>(~GK_VERIFY_PENDING_FLAG);
    int32_t flags = 0;
    if (shape->geometry.zValues)
      flags |= VL_ENTITY_Z;
    if (shape->geometry.mValues)
      flags |= VL_ENTITY_MEASURES;
    if (shape->anno)
      flags |= VL_ENTITY_ANNOTATION;
    if (shape->cad && shape->cad->cad_length > 0)
      flags |= VL_ENTITY_CAD;
    status = VLS_feature_compress(shape, flags);
    if (status == 0)
      status = VLS_feature_uncompress(1, shape);
  }
  if (status == 0)
    status = VLS_calc_notransmit_fields(shape);
  return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
}

VL_ERROR_CODE S_receive_row(CHANLSYS *channel, Server_Stream *stream, int32_t *has_lob,
                            int32_t *has_xml, int32_t *has_raster)
{
  *has_lob = 0;
  *has_xml = 0;
  if (has_raster)
    *has_raster = 0;
  Row_Pointers &row = stream->row;
  VL_ERROR_CODE status = VLS_read_out_of_band_row(channel, &row, 1);
  if (status != 0)
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  VL_ERROR_CODE shape_status = 0;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    const VL_COLUMN_TYPE type = row.columns[i].vlm_type;
    if (type == VL_SHAPE_TYPE && row.indicators[i] == VL_IND_VALUE && shape_status == 0)
      shape_status = S_verify_row_shape(static_cast<VL_SHAPE *>(row.values[i]), nullptr);
    else if (is_lob(type))
      *has_lob = 1;
    else if (type == VL_XML_TYPE)
      *has_xml = 1;
    else if (type == VL_RASTER_TYPE && has_raster)
      *has_raster = 1;
  }
  // The large objects follow the row whatever became of its shapes.
  if (*has_lob) {
    if ((status = S_receive_direct_blobs(channel, stream, 0)) != 0)
      return status;
    for (int16_t i = 0; i < row.num_columns; ++i) {
      if (row.columns[i].vlm_type != VL_NCLOB_TYPE || row.indicators[i] == VL_IND_NULL)
        continue;
      auto *value = static_cast<VL_BLOB_INFO *>(row.values[i]);
      VLS_wstr_from_storage(reinterpret_cast<uint16_t *>(value->blob_buffer),
                            value->blob_length / 2);
    }
  }
  if (shape_status != 0)
    S_free_row_lobs(0, &row);
  return shape_status;
}

// The values of one row taken from the buffer: shapes checked, large
// objects from the buffer or, from the one that continues outside it on,
// from the channel. The first failure is stored on the stream.
VL_ERROR_CODE S_take_buffered_row(CHANLSYS *channel, Server_Stream *stream, SB_Buffer *buffer,
                                  int32_t *has_lob, int32_t *has_xml)
{
  Row_Pointers &row = stream->row;
  *has_lob = 0;
  *has_xml = 0;
  VL_ERROR_CODE failed = 0;
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.indicators[i] != VL_IND_VALUE)
      continue;
    const VL_COLUMN_TYPE type = row.columns[i].vlm_type;
    if (type == VL_SHAPE_TYPE && failed == 0) {
      failed = S_verify_row_shape(static_cast<VL_SHAPE *>(row.values[i]), nullptr);
    } else if (type == VL_XML_TYPE) {
      *has_xml = 1;
    } else if (is_lob(type)) {
      *has_lob = 1;
      auto *value = static_cast<VL_BLOB_INFO *>(row.storage[i]);
      row.values[i] = value;
      VL_ERROR_CODE status = SB_get_blob(buffer, &row, i, value);
      if (status == SB_BLOB_NOT_HERE) {
        status = S_receive_direct_blobs(channel, stream, i);
        if (status != 0 && failed == 0)
          failed = status;
        break;
      }
      if (status != 0 && failed == 0)
        failed = status;
    }
  }
  if (failed != 0) {
    stream->error.vlm_error = failed == VLS_NO_MEMORY_INTERNAL ? kNoMemory : failed;
    return stream->error.vlm_error;
  }
  for (int16_t i = 0; i < row.num_columns; ++i) {
    if (row.columns[i].vlm_type != VL_NCLOB_TYPE || row.indicators[i] != VL_IND_VALUE)
      continue;
    auto *value = static_cast<VL_BLOB_INFO *>(row.values[i]);
    VLS_wstr_from_storage(reinterpret_cast<uint16_t *>(value->blob_buffer), value->blob_length / 2);
  }
  return 0;
}

void S_drain_buffered_rows(CHANLSYS *channel, Server_Stream *stream)
{
  if (!stream->row_buffer || !stream->row_buffer->rows)
    return;
  SB_Buffer *buffer = stream->row_buffer->rows;
  Row_Pointers &row = stream->row;
  while (SB_get_row(buffer, &row) == 0) {
    bool failed = false;
    for (int16_t i = 0; i < row.num_columns && !failed; ++i) {
      if (!is_lob(row.columns[i].vlm_type) || row.indicators[i] != VL_IND_VALUE)
        continue;
      const VL_ERROR_CODE status = SB_get_blob(buffer, &row, i, lob_record(row, i));
      if (status == SB_BLOB_NOT_HERE) {
        failed = S_receive_direct_blobs(channel, stream, i) != 0;
        break;
      }
      failed = status != 0;
    }
    S_free_row_lobs(0, &row);
    if (failed)
      return;
  }
}

} // extern "C"
