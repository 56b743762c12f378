// Feeds arbitrary texts to the parsers of instance strings and of the
// administration tools' parameter texts. Byte 0 picks the parser; the rest,
// cut at the first zero, is the text. Outputs are heap blocks of exactly the
// documented sizes, so a parser that writes past them is caught. The
// environment is never changed: the instance parser runs without its
// set-environment flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "vlm_admin_parameters.h"
#include "vlm_dbms_names.h"

namespace
{

struct Free {
  void operator()(void *block) const
  {
    std::free(block);
  }
};
using Block = std::unique_ptr<char, Free>;

Block block(size_t size)
{
  return Block(static_cast<char *>(std::malloc(size)));
}

void free_list(char **list, int32_t count)
{
  if (list == nullptr)
    return;
  for (int32_t i = 0; i < count; ++i)
    std::free(list[i]);
  std::free(list);
}

void instance_string(const char *text)
{
  Block dbms = block(VLS_URL_NAME_SIZE), server = block(VLS_URL_NAME_SIZE),
        service = block(VLS_URL_NAME_SIZE), database = block(VLS_URL_DATABASE_SIZE);
  int32_t count = -1;
  char **entries = nullptr;
  int32_t direct = -1;
  const VL_ERROR_CODE rc = VLS_parse_url_string(text, dbms.get(), server.get(), service.get(),
                                                database.get(), &count, &entries, &direct, 0);
  if (count < 0 || count > VLS_URL_MAX_ENTRIES || (direct != 0 && direct != 1))
    abort();
  if (rc == 0 && count > 0) {
    Block value = block(VLS_URL_DATABASE_SIZE);
    VLS_copy_env_var_from_list(value.get(), "NLS_LANG", count, entries);
  }
  free_list(entries, count);
  if (VLS_is_direct_connect_url(text) != (rc == 0 && direct == 1 ? 1 : 0))
    abort();
}

void spatial_index(const char *text)
{
  int32_t kind = 0;
  double values[3];
  const VL_ERROR_CODE rc =
      VLS_parse_spatial_index_parameters(nullptr, text, &kind, &values[0], &values[1], &values[2]);
  if (rc == 0 && (kind < VLS_SPIDX_HYBRID || kind > VLS_SPIDX_GRID))
    abort();
}

void rowid_column(const char *text)
{
  Block column = block(VLS_ROWID_TEXT_SIZE);
  int32_t kind = 0;
  int32_t minimum = 0;
  VLS_parse_rowid_column_parameters(nullptr, text, column.get(), &kind, &minimum);
}

void column_list(const char *text, const char *delimiters)
{
  int32_t count = 0;
  char **list = nullptr;
  VLS_parse_column_list(nullptr, text, delimiters, &count, &list);
  free_list(list, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  if (size < 1)
    return 0;
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  const char *input = text.c_str(); // cut at the first zero
  switch (data[0] % 5) {
  case 0:
    instance_string(input);
    break;
  case 1:
    spatial_index(input);
    break;
  case 2:
    rowid_column(input);
    break;
  case 3:
    column_list(input, nullptr);
    break;
  default: {
    // The first half of the text is the delimiter set.
    const size_t half = std::strlen(input) / 2;
    column_list(input + half, std::string(input, half).c_str());
    break;
  }
  }
  return 0;
}
