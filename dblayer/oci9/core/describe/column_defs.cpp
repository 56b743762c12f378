// Column definitions of a table: the worker's registered columns first,
// the database's describe for what they do not name.
#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "core/describe/describe.h"
#include "core/instance.h"
#include "core/stream/stream.h"
#include "vlm_dbcolumn_defs.h"
#include "vlm_errlog.h"

namespace
{

constexpr int32_t kRowId = 0x1;
constexpr int32_t kSystemRowId = 0x2;
constexpr int32_t kNullable = 0x4;
constexpr int32_t kShape = 8;

int16_t row_id_type(int32_t flags)
{
  if (!(flags & kRowId))
    return 3;
  return (flags & kSystemRowId) ? 1 : 2;
}

const VL_COLUMNINFO *registered(const VL_COLUMNINFO *list, int16_t count, const char *name)
{
  for (int16_t i = 0; i < count; ++i) {
    if (strcasecmp(list[i].column_name, name) == 0)
      return &list[i];
  }
  return nullptr;
}

// The definitions from the registered columns; false (nothing made) when
// one of the names is not registered.
bool from_registry(DB_STREAM *stream, const VL_COLUMNINFO *list, int16_t listed, int32_t count,
                   const char *const *names, VL_COLUMN_DEF **columns, VL_LAYERINFO ***layers,
                   int32_t *status)
{
  *status = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!names[i] || !registered(list, listed, names[i]))
      return false;
  }
  auto *out = static_cast<VL_COLUMN_DEF *>(std::calloc(count, sizeof(VL_COLUMN_DEF)));
  VL_LAYERINFO **pointers =
      layers ? static_cast<VL_LAYERINFO **>(std::calloc(count, sizeof(VL_LAYERINFO *))) : nullptr;
  if (!out || (layers && !pointers)) {
    std::free(out);
    std::free(pointers);
    *status = -12;
    return true;
  }
  for (int32_t i = 0; i < count; ++i) {
    const VL_COLUMNINFO &column = *registered(list, listed, names[i]);
    VL_COLUMN_DEF &def = out[i];
    std::snprintf(def.column_name, sizeof def.column_name, "%s", column.column_name);
    def.vlm_type = column.vlm_type;
    def.size = column.size;
    def.decimal_digits = static_cast<int16_t>(column.decimal_digits);
    def.nulls_allowed = (column.column_flags & kNullable) ? 1 : 0;
    def.row_id_type = row_id_type(column.column_flags);
    if (pointers && column.vlm_type == kShape && stream)
      pointers[i] = stream->layer;
    VLS_print_debug(stderr, "   Describe SQL (cache)(get_column_defs)...\n");
  }
  *columns = out;
  if (layers)
    *layers = pointers;
  return true;
}

} // namespace

extern "C" VL_ERROR_CODE DB_table_get_column_defs(DB_INSTANCE *instance, DB_STREAM *stream,
                                                  const char *table, const VL_REGINFO *registration,
                                                  int32_t count, const char *const *names,
                                                  VL_COLUMN_DEF **columns, VL_LAYERINFO ***layers)
{
  if (!instance || !table || !names || !columns || count < 1)
    return -66;
  *columns = nullptr;
  if (layers)
    *layers = nullptr;
  VL_COLUMNINFO *list = nullptr;
  int16_t listed = 0;
  if (db_get_reg_cols_list(instance, table, &list, &listed) == 0) {
    int32_t status = 0;
    const bool answered =
        from_registry(stream, list, listed, count, names, columns, layers, &status);
    db_free_reg_cols_list(instance, list, listed);
    if (answered)
      return status;
  }
  VLS_print_debug(stderr, "   Describe SQL (DBMS)(get_column_defs)...\n");
  return db_table_get_column_defs_from_dbms(instance, stream, table, registration, count, names,
                                            columns, layers);
}
