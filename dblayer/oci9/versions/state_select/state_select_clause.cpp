#include "versions/state_select/state_select_clause.h"

#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/stream/stream.h"
#include "versions/state_select/differences/difference_builders.h"
#include "versions/state_select/select_description.h"

namespace
{

constexpr uint32_t kScratchSize = 4096;
// Room the root state's views need beyond the measured text.
constexpr uint32_t kRootStateExtra = 828;

int32_t build(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter, VL_LAYERINFO *layer,
              const char *table_name, const char *default_owner, int32_t table_index,
              SQLstring *sql)
{
  if (!filter || !filter->tables || table_index < 0 || table_index >= filter->table_count)
    return -66;
  switch (filter->kind) {
  case STATE_FILTER_NORMAL:
  case STATE_FILTER_NORMAL_SL_JOIN:
    return db_make_normal_clause(instance, stream, filter, layer, table_name, default_owner,
                                 table_index, filter->kind == STATE_FILTER_NORMAL_SL_JOIN, sql);
  case STATE_FILTER_NORMAL_FILTER_INSERT:
  case STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN:
    return db_make_filter_insert_clause(
        instance, stream, filter, table_name, default_owner, table_index,
        filter->kind == STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN, sql);
  default:
    break;
  }
  const DifferenceBuilder difference = db_difference_builder(filter->kind);
  if (!difference)
    return -66;
  const SelectDescription *description =
      db_state_select_uses_description(stream) ? stream->describe_entry : nullptr;
  return difference(instance, description, *filter, table_name, default_owner, table_index, sql);
}

} // namespace

int32_t db_make_state_select_clause(DB_INSTANCE *instance, DB_STREAM *stream, StateFilter *filter,
                                    VL_LAYERINFO *layer, const char *table_name,
                                    const char *default_owner, int32_t table_index, int32_t size,
                                    char **out, SQLstring *builder)
{
  SQLstring own{};
  SQLstring *sql = builder;
  if (!sql) {
    own =
        size < 1 ? db_SQLstring_growable() : db_SQLstring_fixed(*out, static_cast<uint32_t>(size));
    sql = &own;
  }
  int32_t status = 0;
  if (stream && stream->describe_entry)
    status = S_check_for_vlm_state_id(stream, filter, table_index);
  if (status == 0)
    status = build(instance, stream, filter, layer, table_name, default_owner, table_index, sql);
  if (!builder && size < 1)
    *out = own.text;
  return status;
}

uint32_t db_sizeof_state_select_clause(DB_INSTANCE *instance, StateFilter *filter,
                                       VL_LAYERINFO *layer, const char *table_name,
                                       const char *default_owner, int32_t table_index)
{
  const int32_t pending = instance->lf_data_id_pending;
  const int32_t data_id = instance->lf_data_id;
  char scratch[kScratchSize];
  char *buffer = scratch;
  uint32_t length = 0;
  if (db_make_state_select_clause(instance, nullptr, filter, layer, table_name, default_owner,
                                  table_index, kScratchSize, &buffer, nullptr) == DB_SQL_TOO_LONG) {
    char *text = nullptr;
    db_make_state_select_clause(instance, nullptr, filter, layer, table_name, default_owner,
                                table_index, DB_STATE_SELECT_GROWABLE, &text, nullptr);
    length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    std::free(text);
  } else {
    length = static_cast<uint32_t>(std::strlen(scratch));
  }
  instance->lf_data_id_pending = pending;
  instance->lf_data_id = data_id;
  length += 1;
  if (filter && filter->state_id == 0)
    length += kRootStateExtra;
  return length;
}

bool db_state_select_has_set_operator(const StateFilter *filter, VLS_ERROR_LOG *log)
{
  switch (filter->kind) {
  case STATE_FILTER_NORMAL:
  case STATE_FILTER_NORMAL_SL_JOIN:
  case STATE_FILTER_NORMAL_FILTER_INSERT:
  case STATE_FILTER_NORMAL_FILTER_INSERT_SL_JOIN:
  case STATE_FILTER_DIFF_UPDATE_NOCHANGE:
  case STATE_FILTER_DIFF_UPDATE_UPDATE:
  case STATE_FILTER_DIFF_DELETE:
    return true;
  case STATE_FILTER_DIFF_NOCHANGE_UPDATE:
  case STATE_FILTER_DIFF_NOCHANGE_DELETE:
    return filter->state_id != 0;
  case STATE_FILTER_NONE:
  case STATE_FILTER_UNVERSIONED:
  case STATE_FILTER_DIFF_UPDATE_DELETE:
  case STATE_FILTER_VERSION_INSERT:
  case STATE_FILTER_DIFF_UPDATE:
  case STATE_FILTER_DIFF_RESTORE:
  case STATE_FILTER_DIFF_INSERT_RESTORE:
  case STATE_FILTER_DIFF_RETURNS_NO_ROWS:
    return false;
  }
  VLS_print_vlmerr(log, 0,
                   "Unknown filter type %d encountered in db_state_select_has_set_operator().\n",
                   static_cast<int32_t>(filter->kind));
  return true;
}
