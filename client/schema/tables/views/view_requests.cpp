// Views of a table and its multiversion view.
#include "connection/request_frame.h"
#include "schema/tables/table_checks.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_table_view_api.h"

#include <cstring>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::invalid_value;
using request_frame::nothing;
using request_frame::run;

namespace
{

constexpr VL_ERROR_CODE invalid_column = -56;
constexpr VL_ERROR_CODE not_registered = -220;
constexpr int16_t most_view_columns = 256;
constexpr size_t longest_view = 159;
constexpr size_t longest_view_column = 259;

bool view_name_ok(const char *view, bool refuse_blank)
{
  const size_t length = strnlen(view, longest_view + 1);
  return length > 0 && length <= longest_view &&
         !(refuse_blank && view[std::strspn(view, " ")] == '\0');
}

VL_ERROR_CODE column_names(int16_t count, const char **names)
{
  for (int16_t i = 0; i < count; ++i) {
    if (names[i] == nullptr)
      return invalid_pointer;
    const size_t length = strnlen(names[i], longest_view_column + 1);
    if (length == 0 || length > longest_view_column)
      return invalid_column;
  }
  return 0;
}

VL_ERROR_CODE registered_table(const char *table)
{
  if (table == nullptr)
    return invalid_pointer;
  return table_checks::table_name(table) == 0 ? VL_ERROR_CODE{0} : not_registered;
}

} // namespace

extern "C" VL_ERROR_CODE
VL_table_create_view_API(VL_CONNECTION *handle, const char *view, int16_t num_view_columns,
                         int16_t num_table_columns, const char **view_columns,
                         const char **table_columns, const VL_SQL_CONSTRUCT *sqlc)
{
  const int16_t views = view_columns != nullptr ? num_view_columns : 0;
  return run(
      handle, TableCreateView,
      [&] {
        if (view == nullptr || sqlc == nullptr || table_columns == nullptr)
          return invalid_pointer;
        if (num_table_columns < 1 || num_table_columns > most_view_columns ||
            (view_columns != nullptr &&
             (num_view_columns < 1 || num_view_columns > most_view_columns)) ||
            !view_name_ok(view, false))
          return invalid_value;
        if (sqlc->num_tables > 0 && sqlc->tables == nullptr)
          return invalid_pointer;
        for (int32_t i = 0; i < sqlc->num_tables; ++i) {
          if (sqlc->tables[i] == nullptr)
            return invalid_pointer;
          if (sqlc->tables[i][0] == '\0')
            return invalid_value;
        }
        if (CH_construct_fits(handle->channel, sqlc) == 0)
          return invalid_value;
        if (const VL_ERROR_CODE status = column_names(num_table_columns, table_columns);
            status != 0)
          return status;
        return column_names(views, view_columns);
      },
      [&](CHANLSYS *channel) {
        bool ok = CH_write_string(channel, view) == 0 && CH_write_short(channel, views) == 0 &&
                  CH_write_short(channel, num_table_columns) == 0;
        for (int16_t i = 0; ok && i < views; ++i)
          ok = CH_write_dynamic_string(channel, view_columns[i]) == 0;
        for (int16_t i = 0; ok && i < num_table_columns; ++i)
          ok = CH_write_dynamic_string(channel, table_columns[i]) == 0;
        return all_sent(ok && CH_write_construct(channel, sqlc) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_create_mv_view_API(VL_CONNECTION *handle, const char *table,
                                                     const char *mv_view)
{
  return run(
      handle, TableCreateIMVView,
      [&] {
        if (mv_view == nullptr)
          return invalid_pointer;
        if (const VL_ERROR_CODE status = registered_table(table); status != 0)
          return status;
        return view_name_ok(mv_view, true) ? VL_ERROR_CODE{0} : invalid_value;
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_string(channel, table) == 0 &&
                        CH_write_string(channel, mv_view) == 0);
      },
      nothing);
}

extern "C" VL_ERROR_CODE VL_table_delete_mv_view_API(VL_CONNECTION *handle, const char *table)
{
  return run(
      handle, TableDeleteIMVView, [&] { return registered_table(table); },
      [&](CHANLSYS *channel) { return request_frame::sent(CH_write_string(channel, table)); },
      nothing);
}
