// Tag names between client text and UTF-16, never past their field.
#include "schema/xml_tag_names.h"

#include <cstdint>
#include <cstring>

#include "vlm_codepage.h"

namespace
{

constexpr size_t kField = sizeof(VL_XMLTAGINFO::tag_name);
constexpr size_t kFieldUnits = kField / sizeof(uint16_t);
// Room for a name converted between code pages or narrowed from the whole
// field: no conversion makes more than 8 bytes of one unit.
constexpr size_t kRoom = 8 * (kFieldUnits + 16);

constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kBufferTooSmall = -393;

size_t units(const uint16_t *wide)
{
  size_t n = 0;
  while (wide[n] != 0)
    ++n;
  return n;
}

} // namespace

extern "C" VL_ERROR_CODE xmlindex_toWCHAR(Server_Connection *conn, VL_XMLINDEXINFO *index)
{
  if (index == nullptr)
    return 0;
  for (int32_t i = 0; i < index->num_tags; ++i) {
    char *field = index->tags[i].tag_name;
    char narrow[kRoom] = "";
    std::memcpy(narrow, field, strnlen(field, kField));
    uint16_t wide[kRoom] = {};
    // A failed code-page conversion leaves the text as it came.
    CODEPAGE_toWCHAR(wide, narrow, static_cast<int32_t>(sizeof narrow), &conn->code_page);
    const size_t length = units(wide);
    if (length >= kFieldUnits)
      return kBadArgument;
    std::memset(field, 0, kField);
    std::memcpy(field, wide, length * sizeof(uint16_t));
  }
  return 0;
}

extern "C" VL_ERROR_CODE xmlindex_fromWCHAR(Server_Connection *conn, VL_XMLINDEXINFO *index)
{
  if (index == nullptr)
    return 0;
  for (int32_t i = 0; i < index->num_tags; ++i) {
    char *field = index->tags[i].tag_name;
    uint16_t wide[kFieldUnits + 1] = {};
    std::memcpy(wide, field, kField);
    char narrow[kRoom] = "";
    CODEPAGE_fromWCHAR(narrow, wide, &conn->code_page);
    const size_t length = strnlen(narrow, sizeof narrow);
    if (length >= kField)
      return kBufferTooSmall;
    std::memset(field, 0, kField);
    std::memcpy(field, narrow, length);
  }
  return 0;
}
