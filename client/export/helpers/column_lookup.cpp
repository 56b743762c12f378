// Columns by name or type, and arrays of column names.
#include "export/helpers/vlmx_helpers.h"

#include "export/helpers/column_types.h"
#include "vlm_table_api.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

extern "C" VL_ERROR_CODE VLS_get_spatial_column(char *name, int32_t count,
                                                const VL_COLUMN_DEF *columns)
{
  if (columns == nullptr || name == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i) {
    if (columns[i].vlm_type == vlmx_type::kShape) {
      std::memcpy(name, columns[i].column_name, sizeof columns[i].column_name);
      name[sizeof columns[i].column_name - 1] = '\0';
      return 0;
    }
  }
  return -1;
}

extern "C" int32_t VLS_get_coldefs_id(const char *name, int32_t count, const VL_COLUMN_DEF *columns)
{
  if (count < 1 || columns == nullptr || name == nullptr || name[0] == '\0')
    return -1;
  for (int32_t i = 0; i < count; ++i)
    if (strncasecmp(columns[i].column_name, name, sizeof columns[i].column_name) == 0 &&
        std::strlen(name) < sizeof columns[i].column_name)
      return i;
  return -1;
}

extern "C" int32_t VLS_get_colnames_id(const char *name, int32_t count, char *const *names)
{
  if (count < 1 || names == nullptr || name == nullptr || name[0] == '\0')
    return -1;
  for (int32_t i = 0; i < count; ++i)
    if (names[i] != nullptr && strcasecmp(names[i], name) == 0)
      return i;
  return -1;
}

extern "C" VL_ERROR_CODE VLS_alloc_colnames(int32_t count, int32_t width, char ***names)
{
  if (count < 1 || width < 1)
    return -66;
  if (names == nullptr)
    return -65;
  std::free(*names);
  *names = nullptr;
  size_t slot = static_cast<size_t>(width & ~3) + 4;
  size_t pointers = static_cast<size_t>(count) * sizeof(char *);
  auto *block = static_cast<char *>(std::calloc(1, pointers + slot * static_cast<size_t>(count)));
  if (block == nullptr)
    return -13;
  auto **array = reinterpret_cast<char **>(block);
  for (int32_t i = 0; i < count; ++i)
    array[i] = block + pointers + slot * static_cast<size_t>(i);
  *names = array;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_make_qualified_colnames(VL_CONNECTION *connection,
                                                     const char *database, const char *owner,
                                                     const char *table, int32_t count,
                                                     const VL_COLUMN_DEF *columns, char **names)
{
  if (count < 1)
    return -66;
  if (columns == nullptr || names == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i)
    if (const VL_ERROR_CODE rc = VL_table_make_qualified_name(connection, database, owner, table,
                                                              columns[i].column_name, names[i]);
        rc != 0)
      return rc;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_assign_colnames(int32_t count, const VL_COLUMN_DEF *columns,
                                             const char **names)
{
  if (count < 1)
    return -66;
  if (columns == nullptr || names == nullptr)
    return -65;
  for (int32_t i = 0; i < count; ++i)
    names[i] = columns[i].column_name;
  return 0;
}

extern "C" VL_ERROR_CODE VLS_free_blob_info(VLMX_BLOB *blob)
{
  if (blob != nullptr) {
    std::free(blob->data);
    blob->data = nullptr;
    blob->length = 0;
  }
  return 0;
}

extern "C" VL_ERROR_CODE VLS_free_clob_info(VLMX_BLOB *clob)
{
  return VLS_free_blob_info(clob);
}

extern "C" VL_ERROR_CODE VLS_free_nclob_info(VLMX_BLOB *nclob)
{
  return VLS_free_blob_info(nclob);
}
