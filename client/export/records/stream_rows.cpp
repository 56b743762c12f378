// The records of an export file exchanged with the row of a stream bound
// to the file. A read lends the record's buffers to the row: the getters
// copy them out before the next read. A write lends the row's values to
// the record writer for one record.
#include "export/records/vlmx_stream_rows.h"

#include "export/helpers/column_types.h"

#include "vlm_compressed_feature.h"
#include "vlm_fetch_ops.h"
#include "vlm_wstring.h"
#include "vlm_xmldoc.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

struct VLMX_STREAM_MAP {
  // Read: per stream column, its file column. Write: per file column, its
  // stream column or -1.
  std::vector<int16_t> columns;
  std::vector<VL_BLOB_INFO> lobs;                 // read: per stream column
  std::vector<VL_XMLDOC> documents;               // read: per stream column
  std::vector<std::vector<unsigned char>> blocks; // read: XML blocks; write: wide text
  std::vector<VLMX_BLOB> file_lobs;               // write: per file column
  std::vector<void *> values;                     // write: the record's values
};

namespace
{

constexpr VL_ERROR_CODE kFailed = -1;
constexpr VL_ERROR_CODE kOutOfMemory = -13;
constexpr VL_ERROR_CODE kNoColumn = -38;
constexpr VL_ERROR_CODE kTypesDiffer = -206;
// The stored XML block of a row: the text's length (varLONG), a flag
// byte at 5 saying the text is plain, and the text from 8 on.
constexpr size_t kXmlFlags = 5;
constexpr size_t kXmlText = 8;
constexpr unsigned char kXmlPlain = 0x02;

VL_ERROR_CODE fresh_map(VL_VLMXINFO *handle, size_t slots)
{
  VLS_vlmxfile_free_stream_map(handle);
  handle->stream_map = new (std::nothrow) VLMX_STREAM_MAP;
  if (handle->stream_map == nullptr)
    return kOutOfMemory;
  VLMX_STREAM_MAP &map = *handle->stream_map;
  try {
    map.columns.assign(slots, -1);
    map.lobs.assign(slots, VL_BLOB_INFO{});
    map.documents.assign(slots, VL_XMLDOC{});
    map.blocks.resize(slots);
    map.file_lobs.assign(slots, VLMX_BLOB{});
    map.values.assign(slots, nullptr);
  } catch (const std::bad_alloc &) {
    return kOutOfMemory;
  }
  return 0;
}

int16_t file_column_named(const VL_VLMXINFO &handle, const char *name)
{
  for (int16_t i = 0; i < handle.column_count; ++i)
    if (strcasecmp(handle.column_defs[i].column_name, name) == 0)
      return i;
  return -1;
}

VL_ERROR_CODE refuse_type(const char *function, int32_t type)
{
  std::fprintf(VLS_vlmxfile_message_stream(), "%s():: Invalid data column type %d\n", function,
               type);
  return kFailed;
}

// The row's view of an XML value: the stored block built from the text.
VL_ERROR_CODE lend_xml(VLMX_STREAM_MAP &map, int16_t slot, const VL_XMLDOC &document)
{
  const int32_t length = document.text != nullptr ? document.length : 0;
  std::vector<unsigned char> &block = map.blocks[static_cast<size_t>(slot)];
  try {
    block.assign(kXmlText + static_cast<size_t>(length), 0);
  } catch (const std::bad_alloc &) {
    return kOutOfMemory;
  }
  VLS_encode_varLONG(length, block.data());
  block[kXmlFlags] = kXmlPlain;
  if (length > 0)
    std::memcpy(block.data() + kXmlText, document.text, static_cast<size_t>(length));
  VL_XMLDOC &lent = map.documents[static_cast<size_t>(slot)];
  lent = document;
  lent.text = reinterpret_cast<char *>(block.data());
  lent.length = static_cast<int32_t>(block.size());
  lent.capacity = 0;
  return 0;
}

} // namespace

extern "C" void VLS_vlmxfile_free_stream_map(VL_VLMXINFO *handle)
{
  delete handle->stream_map;
  handle->stream_map = nullptr;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_init_stream_row_for_read(VL_VLMXINFO *handle, int16_t count,
                                                               const VL_COLUMN_DEF *columns)
{
  if (VLS_vlmxinfo_ok(handle) != 0 || columns == nullptr)
    return -65;
  if (count < 1)
    return -66;
  if (const VL_ERROR_CODE rc = fresh_map(handle, static_cast<size_t>(count)); rc != 0)
    return rc;
  for (int16_t j = 0; j < count; ++j) {
    const int16_t i = file_column_named(*handle, columns[j].column_name);
    if (i < 0)
      return kNoColumn;
    if (handle->column_defs[i].vlm_type != columns[j].vlm_type)
      return kTypesDiffer;
    handle->stream_map->columns[static_cast<size_t>(j)] = i;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_read_stream_row(VL_VLMXINFO *handle, Row_Pointers *row)
{
  if (VLS_vlmxinfo_ok(handle) != 0 || row == nullptr || handle->stream_map == nullptr)
    return -65;
  VLMX_STREAM_MAP &map = *handle->stream_map;
  if (row->num_columns < 1 || static_cast<size_t>(row->num_columns) > map.columns.size())
    return -65;
  if (const VL_ERROR_CODE rc = VL_vlmxfile_read_record(handle); rc != 0)
    return rc;
  for (int16_t j = 0; j < row->num_columns; ++j) {
    const int16_t i = map.columns[static_cast<size_t>(j)];
    const int32_t type = handle->column_defs[i].vlm_type;
    void *value = handle->values[i];
    row->indicators[j] = handle->indicators[i];
    switch (type) {
    case VL_SHAPE_TYPE:
      value = handle->shape;
      break;
    case VL_BLOB_TYPE:
    case VL_CLOB_TYPE:
    case VL_NCLOB_TYPE: {
      const auto *blob = static_cast<const VLMX_BLOB *>(value);
      VL_BLOB_INFO &lent = map.lobs[static_cast<size_t>(j)];
      lent.blob_length = blob->length;
      lent.blob_buffer = static_cast<unsigned char *>(blob->data);
      value = &lent;
      break;
    }
    case VL_XML_TYPE:
      if (row->indicators[j] != VL_IND_NULL) {
        if (const VL_ERROR_CODE rc = lend_xml(map, j, *static_cast<VL_XMLDOC *>(value)); rc != 0)
          return rc;
      }
      value = &map.documents[static_cast<size_t>(j)];
      break;
    case VL_RASTER_TYPE:
      return refuse_type("VLS_vlmxfile_read_stream_row", type);
    default:
      break;
    }
    row->values[j] = value;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_init_stream_row_for_write(VL_VLMXINFO *handle, int16_t count,
                                                                const VL_COLUMN_DEF *columns)
{
  if (VLS_vlmxinfo_ok(handle) != 0 || columns == nullptr)
    return -65;
  if (count < 1 || handle->column_count < 1)
    return -66;
  if (const VL_ERROR_CODE rc = fresh_map(handle, static_cast<size_t>(handle->column_count));
      rc != 0)
    return rc;
  for (int16_t i = 0; i < handle->column_count; ++i) {
    for (int16_t j = 0; j < count; ++j) {
      if (strcasecmp(handle->column_defs[i].column_name, columns[j].column_name) != 0)
        continue;
      if (handle->column_defs[i].vlm_type != columns[j].vlm_type)
        return kTypesDiffer;
      handle->stream_map->columns[static_cast<size_t>(i)] = j;
      break;
    }
  }
  return 0;
}

namespace
{

// The value of file column `i` taken from the row's column `j`, in the
// form the record writer reads.
VL_ERROR_CODE take_value(VL_VLMXINFO *handle, Row_Pointers *row, int16_t i, int16_t j, void **value)
{
  VLMX_STREAM_MAP &map = *handle->stream_map;
  const int32_t type = handle->column_defs[i].vlm_type;
  void *source = row->values[j];
  switch (type) {
  case VL_SHAPE_TYPE: {
    const int32_t flags = row->entity_flags != nullptr ? row->entity_flags[j] : 0;
    if (handle->shape == nullptr)
      return -65;
    *value = handle->shape;
    return VLS_stream_unpack_shape(nullptr, static_cast<VL_SHAPE *>(source), flags, handle->shape);
  }
  case VL_BLOB_TYPE:
  case VL_CLOB_TYPE: {
    const auto *lob = static_cast<const VL_BLOB_INFO *>(source);
    map.file_lobs[static_cast<size_t>(i)] = {lob->blob_length, lob->blob_buffer};
    *value = &map.file_lobs[static_cast<size_t>(i)];
    return 0;
  }
  case VL_NCLOB_TYPE: {
    // Rows hold wide text in storage order; files take it in host order.
    const auto *lob = static_cast<const VL_BLOB_INFO *>(source);
    const int32_t length =
        lob->blob_buffer != nullptr && lob->blob_length > 0 ? lob->blob_length : 0;
    std::vector<unsigned char> &units = map.blocks[static_cast<size_t>(i)];
    try {
      units.assign(static_cast<size_t>(length) + 2, 0);
    } catch (const std::bad_alloc &) {
      return kOutOfMemory;
    }
    if (length > 0)
      std::memcpy(units.data(), lob->blob_buffer, static_cast<size_t>(length));
    VLS_wstr_from_storage(reinterpret_cast<uint16_t *>(units.data()), length / 2);
    map.file_lobs[static_cast<size_t>(i)] = {length, units.data()};
    *value = &map.file_lobs[static_cast<size_t>(i)];
    return 0;
  }
  case VL_RASTER_TYPE:
    return refuse_type("VLS_vlmxfile_write_stream_row", type);
  default:
    *value = source;
    return 0;
  }
}

} // namespace

extern "C" VL_ERROR_CODE VLS_vlmxfile_write_stream_row(VL_VLMXINFO *handle, Row_Pointers *row)
{
  if (VLS_vlmxinfo_ok(handle) != 0 || row == nullptr || handle->stream_map == nullptr ||
      handle->values == nullptr || handle->indicators == nullptr)
    return -65;
  VLMX_STREAM_MAP &map = *handle->stream_map;
  if (map.columns.size() != static_cast<size_t>(handle->column_count))
    return -65;
  for (int16_t i = 0; i < handle->column_count; ++i) {
    const int16_t j = map.columns[static_cast<size_t>(i)];
    map.values[static_cast<size_t>(i)] = handle->values[i];
    handle->indicators[i] = VL_IND_NULL;
    if (j < 0 || j >= row->num_columns || row->indicators[j] != VL_IND_VALUE)
      continue;
    if (const VL_ERROR_CODE rc = take_value(handle, row, i, j, &map.values[static_cast<size_t>(i)]);
        rc != 0)
      return rc;
    handle->indicators[i] = VL_IND_VALUE;
  }
  // The record's own buffers stay the handle's; the row's are lent.
  void **own = handle->values;
  handle->values = map.values.data();
  const VL_ERROR_CODE rc = VL_vlmxfile_write_record(handle);
  handle->values = own;
  return rc;
}
