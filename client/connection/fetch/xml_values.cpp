// XML values of the current row: a stored block of the text's length (a
// varLONG), flags and the text, plain or as one zlib stream.
#include "connection/fetch/fetch_steps.h"

#include "vlm_compressed_feature.h"
#include "vlm_fetch_api.h"
#include "vlm_fetch_ops.h"
#include "vlm_request.h"
#include "vlm_tile_codecs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace fetchsteps;

namespace
{

constexpr int32_t text_offset = 8;
constexpr int32_t flags_offset = 5;
constexpr unsigned char stored_plain = 0x02;

// The caller's text buffer holds at least `length` bytes.
VL_ERROR_CODE reserve(VL_XMLDOC *document, int32_t length)
{
  if (document->capacity >= length && document->text != nullptr)
    return 0;
  const auto bytes = static_cast<size_t>(std::max(length, 1));
  // A text the document does not own is replaced, never reallocated.
  void *grown = document->capacity > 0 ? std::realloc(document->text, bytes) : std::malloc(bytes);
  if (grown == nullptr)
    return out_of_memory;
  document->text = static_cast<char *>(grown);
  document->capacity = static_cast<int32_t>(bytes);
  return 0;
}

} // namespace

extern "C" VL_ERROR_CODE VLS_stream_get_xml_value(VL_STREAM *stream, int32_t index,
                                                  VL_XMLDOC *document)
{
  const auto *stored = static_cast<const VL_XMLDOC *>(stream->row.values[index]);
  const auto *block = reinterpret_cast<const unsigned char *>(stored->text);
  const int32_t bytes = stored->length;
  if (block == nullptr || bytes < text_offset)
    return network_error;
  int32_t length = 0;
  VLS_decode_varLONG(block, &length);
  const bool plain = (block[flags_offset] & stored_plain) != 0;
  // The text must fit the block it came in: a plain text its bytes, a
  // compressed one the length it claims (inflating stops there).
  if (length < 0 || (plain && length > bytes - text_offset))
    return network_error;
  if (const VL_ERROR_CODE status = reserve(document, length); status != 0)
    return status;
  if (plain) {
    std::memcpy(document->text, block + text_offset, static_cast<size_t>(length));
  } else {
    if (stream->inflate_state == nullptr)
      if (const VL_ERROR_CODE status = VLS_inflate_init(&stream->inflate_state); status != 0)
        return status;
    int32_t produced = length;
    if (const VL_ERROR_CODE status = VLS_inflate(stream->inflate_state, document->text, &produced,
                                                 block + text_offset, bytes - text_offset);
        status != 0)
      return status;
    if (produced != length)
      return network_error;
  }
  document->length = length;
  return 0;
}

extern "C" VL_ERROR_CODE VL_stream_get_xml_API(VL_STREAM *stream, int16_t column,
                                               VL_XMLDOC *xml_val)
{
  if (const VL_ERROR_CODE status = VLS_stream_ok(stream); status != 0)
    return status;
  VLS_clear_stream_error(stream);
  VL_ERROR_CODE status = VLS_stream_check_get_column(stream, column - 1, VL_XML_TYPE, xml_val);
  if (status == 0)
    status = VLS_stream_get_xml_value(stream, column - 1, xml_val);
  return VLS_stream_return(stream, status, 1);
}
