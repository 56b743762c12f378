// The XML column block with its index template and tags.
#include "export/header/block_coder.h"
#include "export/header/header_access.h"

#include "export/handle/schema_records.h"

#include <cstdlib>

namespace
{

// The most tags an index template holds.
constexpr int32_t kMaxTags = 100000;

bool code_tag(vlmx_header::Coder &coder, VL_XMLTAGINFO &tag)
{
  coder.text(tag.tag_name, 256);
  coder.long_value(tag.data_type);
  coder.long_value(tag.alias);
  coder.text(tag.description, 64);
  coder.bool_value(tag.is_excluded);
  return coder.ok();
}

// The index fields; reading allocates the tags it counts.
VL_ERROR_CODE code_index(vlmx_header::Coder &coder, VL_XMLINDEXINFO &index)
{
  coder.long_value(index.index_type);
  coder.text(index.owner, 32);
  coder.text(index.index_name, 32);
  coder.text(index.description, 64);
  int32_t count = index.num_tags;
  if (!coder.long_value(count))
    return -1;
  if (!coder.decoding() && count > 0 && index.tags == nullptr)
    return -1;
  if (coder.decoding()) {
    if (count < 0 || count > kMaxTags)
      return -156;
    std::free(index.tags);
    index.tags = nullptr;
    index.num_tags = 0;
    if (count > 0) {
      index.tags = static_cast<VL_XMLTAGINFO *>(std::calloc(count, sizeof(VL_XMLTAGINFO)));
      if (index.tags == nullptr)
        return -13;
      for (int32_t i = 0; i < count; ++i)
        vlmx_records::reset_xml_tag(&index.tags[i]);
      index.num_tags = count;
    }
  }
  for (int32_t i = 0; i < count; ++i)
    if (!code_tag(coder, index.tags[i]))
      return -1;
  return 0;
}

VL_ERROR_CODE code_column(vlmx_header::Coder &coder, VL_XMLCOLUMNINFO &column)
{
  coder.long_value(column.column_id);
  coder.text(column.table, 160);
  coder.text(column.column, 32);
  coder.text(column.config_keyword, 32);
  coder.long_value(column.minimum_id);
  int32_t has_index = column.index != nullptr ? 1 : 0;
  if (!coder.long_value(has_index))
    return -1;
  if (has_index != 1)
    return 0;
  if (coder.decoding() && column.index == nullptr) {
    column.index = vlmx_records::new_xml_index();
    if (column.index == nullptr)
      return -13;
  }
  return code_index(coder, *column.index);
}

XDRBUF *stream_of(VLXVOLINFO *state)
{
  XDRBUF *stream = nullptr;
  return VLXVOLINFO_get_xdrbufinfo(state, &stream) == 0 ? stream : nullptr;
}

} // namespace

extern "C" bool_t VLXVOL_xdr_XMLTAGINFO(VLXVOLINFO *state, VL_XMLTAGINFO *tag)
{
  XDRBUF *stream = stream_of(state);
  if (stream == nullptr || tag == nullptr)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_tag(coder, *tag);
}

extern "C" bool_t VLXVOL_xdr_XMLINDEX(VLXVOLINFO *state, VL_XMLINDEXINFO *index)
{
  XDRBUF *stream = stream_of(state);
  if (stream == nullptr || index == nullptr)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_index(coder, *index) == 0;
}

extern "C" bool_t VLXVOL_xdr_XMLCOLUMN(VLXVOLINFO *state, VL_XMLCOLUMNINFO *column)
{
  XDRBUF *stream = stream_of(state);
  if (stream == nullptr || column == nullptr)
    return FALSE;
  vlmx_header::Coder coder(stream);
  return code_column(coder, *column) == 0;
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_write_xmlcolinfo(VL_VLMXINFO *handle,
                                                           VL_XMLCOLUMNINFO *column)
{
  if (vlmx_header::check_direction(handle, true) != 0)
    return -1;
  if (column == nullptr)
    return -65;
  if (handle->image.version < 900)
    return -66;
  vlmx_header::Coder coder(vlmx_header::stream_of(handle));
  return code_column(coder, *column);
}

extern "C" VL_ERROR_CODE VLS_vlmxfile_XDR_read_xmlcolinfo(VL_VLMXINFO *handle)
{
  if (vlmx_header::check_direction(handle, false) != 0)
    return -1;
  if (handle->xmlcolinfo == nullptr) {
    handle->xmlcolinfo = vlmx_records::new_xml_column();
    if (handle->xmlcolinfo == nullptr)
      return -13;
    handle->owns_xmlcolinfo = 1;
  }
  vlmx_header::Coder coder(vlmx_header::stream_of(handle));
  return code_column(coder, *handle->xmlcolinfo);
}
