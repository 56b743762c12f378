#include "xml/writes/stored_document.h"

#include <cstring>
#include <new>

#include "vlm_compressed_feature.h"
#include "vlm_xml_records.h"

namespace
{

// The document's length from its header; -1 when the header is damaged.
int32_t header_length(const unsigned char *stored, int32_t size)
{
  if (size < DB_XML_HEADER_BYTES)
    return -1;
  // A varLONG of an int32_t takes at most 5 bytes: the header holds it whole.
  unsigned char header[DB_XML_HEADER_BYTES + 2] = {};
  std::memcpy(header, stored, DB_XML_HEADER_BYTES);
  int32_t length = -1;
  const unsigned char *end = VLS_decode_varLONG(header, &length);
  if (end > header + DB_XML_HEADER_BYTES || length < 0)
    return -1;
  return length;
}

} // namespace

int32_t db_xml_compressed_capacity(int32_t length)
{
  const int64_t capacity = (int64_t{length} + 13) * 101 / 100 + DB_XML_HEADER_BYTES;
  return length < 0 || capacity > INT32_MAX ? -1 : static_cast<int32_t>(capacity);
}

int32_t db_xml_store_document(VLS_ZSTREAM *deflater, int32_t flags, const VL_XMLDOC &document,
                              std::vector<unsigned char> &bytes, int32_t *size)
{
  *size = 0;
  const int32_t length = document.length;
  if (length < 0 || (length > 0 && !document.text))
    return -66;
  try {
    if (!(flags & VL_XML_COLUMN_UNCOMPRESSED)) {
      const int32_t capacity = db_xml_compressed_capacity(length);
      if (capacity < 0)
        return -66;
      if (bytes.size() < static_cast<size_t>(capacity))
        bytes.resize(static_cast<size_t>(capacity));
      std::memset(bytes.data(), 0, DB_XML_HEADER_BYTES);
      VLS_encode_varLONG(length, bytes.data());
      int32_t compressed = capacity - DB_XML_HEADER_BYTES;
      static const char nothing = 0;
      if (int32_t status = VLS_deflate(deflater, bytes.data() + DB_XML_HEADER_BYTES, &compressed,
                                       length > 0 ? document.text : &nothing, length);
          status != 0) {
        return status;
      }
      *size = compressed + DB_XML_HEADER_BYTES;
      return 0;
    }
    // NCLOB documents are UTF-16 text: an even length, stored with its 0.
    const bool wide = (flags & VL_XML_COLUMN_NCLOB) != 0;
    if (wide && (length % 2 != 0 || length > INT32_MAX - 2))
      return -66;
    const int32_t stored = wide ? length + 2 : length;
    if (bytes.size() < static_cast<size_t>(stored))
      bytes.resize(static_cast<size_t>(stored));
    if (length > 0)
      std::memcpy(bytes.data(), document.text, static_cast<size_t>(length));
    if (wide)
      bytes[length] = bytes[length + 1] = 0;
    *size = stored;
    return 0;
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

int32_t db_xml_restore_document(VLS_ZSTREAM *inflater, const unsigned char *stored, int32_t size,
                                std::vector<char> &text)
{
  const int32_t length = header_length(stored, size);
  // Deflate shrinks by at most 1032 to 1: a longer announced length is a
  // damaged header, not a reason to reserve its memory.
  constexpr int64_t kMostRatio = 1032;
  if (length < 0 || length > (int64_t{size} - DB_XML_HEADER_BYTES) * kMostRatio + 64)
    return -1;
  try {
    // One byte more, so that an empty document still has an output.
    text.resize(static_cast<size_t>(length) + 1);
  } catch (const std::bad_alloc &) {
    return -12;
  }
  int32_t produced = length;
  if (int32_t status = VLS_inflate(inflater, text.data(), &produced, stored + DB_XML_HEADER_BYTES,
                                   size - DB_XML_HEADER_BYTES);
      status != 0) {
    return status;
  }
  text.resize(static_cast<size_t>(length));
  return produced == length ? 0 : -1;
}
