// Listings of the attribute values of a record.
#include "export/helpers/column_types.h"
#include "export/listing/vlmx_listing.h"

#include "vlm_list.h"
#include "vlm_raster_records.h"
#include "vlm_shape.h"
#include "vlm_wstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{

constexpr int32_t kBlobShown = 80;
constexpr int32_t kNationalShown = 34;
constexpr int32_t kUuidLength = 38;

bool printable(const unsigned char *bytes, int32_t count)
{
  return std::all_of(bytes, bytes + count,
                     [](unsigned char c) { return std::isprint(c) || c == ' '; });
}

void hex(FILE *out, const unsigned char *bytes, int32_t count)
{
  for (int32_t i = 0; i < count; ++i)
    std::fprintf(out, "%2.2X", bytes[i]);
}

void list_bytes(FILE *out, const unsigned char *bytes, int32_t length)
{
  int32_t shown = std::min(length, kBlobShown);
  std::fprintf(out, "size [%ld/%ld]\n", static_cast<long>(shown), static_cast<long>(length));
  if (length <= 0)
    return;
  const char *more = length > shown ? "..." : "";
  if (printable(bytes, shown)) {
    std::fprintf(out, "\t%-*.*s%s\n", shown, shown, reinterpret_cast<const char *>(bytes), more);
    return;
  }
  std::fprintf(out, "\t");
  hex(out, bytes, shown);
  std::fprintf(out, "%s\n", more);
}

// National text: its first bytes in hexadecimal, then the text narrowed to
// 8-bit characters (nothing while no narrowing converter exists).
void list_national(FILE *out, const uint16_t *units, int32_t bytes_length)
{
  int32_t shown = std::min(bytes_length, kNationalShown);
  std::fprintf(out, "size [%ld/%ld]\n", static_cast<long>(shown), static_cast<long>(bytes_length));
  std::fprintf(out, "\t");
  hex(out, reinterpret_cast<const unsigned char *>(units), shown);
  std::fprintf(out, "%s\n", bytes_length > shown ? "..." : "");
  std::string narrow(static_cast<size_t>(bytes_length / 2) + 1, '\0');
  U_aw_strcpy(narrow.data(), units);
  int32_t narrow_length = static_cast<int32_t>(std::char_traits<char>::length(narrow.data()));
  std::fprintf(out, "\t%-*.*s%s\n", shown, shown, narrow.c_str(),
               narrow_length > shown ? "..." : "");
}

} // namespace

extern "C" void VLS_list_attr_data(int32_t type, const void *value)
{
  using namespace vlmx_type;
  FILE *out = VLS_list_file_ptr();
  if (value == nullptr) {
    std::fprintf(out, "\n");
    return;
  }
  switch (type) {
  case kInt16:
    std::fprintf(out, "%d\n", *static_cast<const int16_t *>(value));
    break;
  case kInt32:
    std::fprintf(out, "%ld\n", static_cast<long>(*static_cast<const int32_t *>(value)));
    break;
  case kFloat32:
    std::fprintf(out, "%f\n", static_cast<double>(*static_cast<const float *>(value)));
    break;
  case kFloat64:
    std::fprintf(out, "%lf\n", *static_cast<const double *>(value));
    break;
  case kString:
    std::fprintf(out, "%s\n", static_cast<const char *>(value));
    break;
  case kInt64:
    std::fprintf(out, "%lld\n", static_cast<long long>(*static_cast<const int64_t *>(value)));
    break;
  case kDate: {
    char text[101] = "";
    std::strftime(text, sizeof text, "%c", static_cast<const struct tm *>(value));
    std::fprintf(out, "%s\n", text);
    break;
  }
  case kXml:
    std::fprintf(out, "%ld\n", static_cast<long>(static_cast<const VL_XMLDOC *>(value)->doc_id));
    break;
  case kShape:
    std::fprintf(out, "%ld\n",
                 static_cast<long>(static_cast<const VL_SHAPE *>(value)->geometry.reserved[1]));
    break;
  case kRaster:
    std::fprintf(out, "%ld\n",
                 static_cast<long>(static_cast<const VL_RASTERATTR *>(value)->raster_id));
    break;
  case kBlob:
  case kClob: {
    const auto *blob = static_cast<const VLMX_BLOB *>(value);
    list_bytes(out, static_cast<const unsigned char *>(blob->data), blob->data ? blob->length : 0);
    break;
  }
  case kUuid: {
    const auto *bytes = static_cast<const unsigned char *>(value);
    if (printable(bytes, kUuidLength)) {
      std::fprintf(out, "%-*.*s\n", kUuidLength, kUuidLength,
                   reinterpret_cast<const char *>(bytes));
    } else {
      hex(out, bytes, kUuidLength);
      std::fprintf(out, "\n");
    }
    break;
  }
  case kNString: {
    const auto *units = static_cast<const uint16_t *>(value);
    list_national(out, units, 2 * VLS_wstrlen(units));
    break;
  }
  case kNClob: {
    const auto *blob = static_cast<const VLMX_BLOB *>(value);
    list_national(out, static_cast<const uint16_t *>(blob->data), blob->data ? blob->length : 0);
    break;
  }
  default:
    std::fprintf(out, "<unsupported data type>\n");
  }
}

extern "C" VL_ERROR_CODE VLS_list_attr_data_record(int32_t count, const VL_COLUMN_DEF *columns,
                                                   void *const *values, const int16_t *indicators)
{
  if (values == nullptr || columns == nullptr || indicators == nullptr)
    return -1;
  FILE *out = VLS_list_file_ptr();
  for (int32_t i = 0; i < count; ++i) {
    if (indicators[i] == 1) {
      std::fprintf(out, "%-20s= NULL\n", columns[i].column_name);
      continue;
    }
    std::fprintf(out, "%-20s= ", columns[i].column_name);
    VLS_list_attr_data(columns[i].vlm_type, values[i]);
  }
  return 0;
}
