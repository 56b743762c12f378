// A stream's copy of the client's query information and its query plan.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/stream/stream.h"
#include "vlm_names.h"
#include "vlm_record_checks.h"

namespace
{

constexpr int32_t kTableSize = 259;

// Layer flags the plan reads.
constexpr int32_t kGeometryInBusinessTable = 0x8000000 | 0x800000;
constexpr int32_t kJoinsFeatureTable = 0x86d001d;

char *copy_or_null(const char *text)
{
  return text && text[0] != '\0' ? strdup(text) : nullptr;
}

// Copies count texts into a new block of rows of `width` bytes, each cut
// to fit: 0, or the status of the allocation.
int32_t copy_rows(char **const source, int32_t count, int32_t width, char ***rows)
{
  *rows = nullptr;
  if (count < 1 || !source)
    return 0;
  if (int32_t status = VLS_allocate_string_array(rows, count, width); status != 0)
    return status;
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf((*rows)[i], static_cast<std::size_t>(width), "%s", source[i] ? source[i] : "");
  }
  return 0;
}

} // namespace

void db_free_queryinfo(DB_STREAM *stream)
{
  if (VL_QUERYINFO *copy = stream->query_info) {
    if (VL_SQL_CONSTRUCT *construct = copy->construct) {
      std::free(construct->tables);
      std::free(construct->where);
      std::free(construct);
    }
    std::free(copy->columns);
    std::free(copy->hints);
    std::free(copy->logfile);
    std::free(copy->by_clause);
    std::free(copy);
  }
  stream->query_info = nullptr;
  stream->num_tables = 0;
  stream->tables = nullptr;
  stream->where = nullptr;
}

int32_t db_set_queryinfo(DB_STREAM *stream, const VL_QUERYINFO *info)
{
  if (!info)
    return -259;
  db_free_queryinfo(stream);
  auto *copy = static_cast<VL_QUERYINFO *>(std::calloc(1, sizeof(VL_QUERYINFO)));
  if (!copy)
    return -12;
  VLS_initialize_queryinfo(copy);
  stream->query_info = copy;
  auto *construct = static_cast<VL_SQL_CONSTRUCT *>(std::calloc(1, sizeof(VL_SQL_CONSTRUCT)));
  if (!construct)
    return -12;
  copy->construct = construct;

  const VL_SQL_CONSTRUCT *given = info->construct;
  if (given && given->num_tables > 0) {
    if (int32_t status =
            copy_rows(given->tables, given->num_tables, kTableSize, &construct->tables);
        status != 0) {
      return status;
    }
    construct->num_tables = given->num_tables;
  }
  if (int32_t status =
          copy_rows(info->columns, info->num_columns, VL_QUERYINFO_COLUMN_SIZE, &copy->columns);
      status != 0) {
    return status;
  }
  copy->num_columns = copy->columns ? info->num_columns : 0;
  copy->query_type = info->query_type;
  construct->where = copy_or_null(given ? given->where : nullptr);
  copy->logfile = copy_or_null(info->logfile);
  copy->by_clause = copy_or_null(info->by_clause);
  if (copy->by_clause)
    VLS_UpperCase(copy->by_clause);
  if (int32_t status =
          copy_rows(info->hints, info->num_hints, VL_QUERYINFO_HINT_SIZE, &copy->hints);
      status != 0) {
    return status;
  }
  copy->num_hints = copy->hints ? info->num_hints : 0;
  copy->entity_type = info->entity_type;
  const bool lost = (given && given->where && given->where[0] && !construct->where) ||
                    (info->logfile && info->logfile[0] && !copy->logfile) ||
                    (info->by_clause && info->by_clause[0] && !copy->by_clause);
  stream->num_tables = construct->num_tables;
  stream->tables = construct->tables;
  stream->where = construct->where;
  return lost ? -12 : 0;
}

int32_t db_choose_query_plan(DB_STREAM *stream, bool envelope_set, bool shapes_only_scan)
{
  const int32_t flags = stream->layer ? stream->layer->eflags : 0;
  int32_t plan;
  // Filters without a search envelope test the rows of a plain query.
  const bool search = stream->spatial_constraints != 0 && envelope_set;
  if (!search) {
    // A shapes-only scan reads its shapes by one feature query of its own.
    plan = !stream->shape_selected || stream->direct || (flags & kGeometryInBusinessTable) ||
                   shapes_only_scan
               ? DB_PLAN_SEPARATE
               : DB_PLAN_JFA;
  } else if (flags < 0) {
    plan = DB_PLAN_SEPARATE;
  } else {
    plan = !stream->direct && stream->attribute_query ? DB_PLAN_JSFA : DB_PLAN_JSF;
    if (!stream->extra_join && !(flags & kJoinsFeatureTable)) {
      plan = stream->attribute_query ? DB_PLAN_INDEX_ATTRIBUTES : DB_PLAN_INDEX_ONLY;
      stream->buffered_rows[0] = stream->buffered_rows[1] = 0;
    }
  }
  stream->query_plan = plan;
  return plan;
}
