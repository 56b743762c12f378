// The subquery that reads candidates from a layer's grid index, and its
// cell-range and envelope conditions.
#include "layers/search_text/grid_subquery.h"

#include <string>

#include "core/stream/stream.h"
#include "layers/search_text/sdo_search_text.h"
#include "layers/search_text/search_text.h"

namespace
{

std::string cell_range(int32_t first)
{
  const auto bind = [first](int32_t k) { return ":" + std::to_string(first + k); };
  return "SP_.gx >= " + bind(0) + " AND SP_.gx <= " + bind(1) + " AND SP_.gy >= " + bind(2) +
         " AND SP_.gy <= " + bind(3);
}

} // namespace

int32_t db_gen_grid_filter(DB_STREAM *stream, SQLstring *sql)
{
  const double *sizes = stream->layer->grid_sizes;
  SearchSql out(sql);
  int32_t ranges = 4;
  if (sizes[1] == 0) {
    out.line({cell_range(1)});
  } else if (sizes[2] == 0) {
    // The levels' ranges are one term, so the envelope test holds for all.
    out.line({" ((", cell_range(1), "  ) OR (", cell_range(5)}).add({"))"});
    ranges = 8;
  } else {
    out.line({" ((", cell_range(1), "  ) OR (", cell_range(5)});
    out.line({" ) OR ( ", cell_range(9), "))"});
    ranges = 12;
  }
  const auto bind = [ranges](int32_t k) { return ":" + std::to_string(ranges + k); };
  out.line({" AND SP_.eminx <= ", bind(1), " AND SP_.eminy <= ", bind(2),
            " AND SP_.emaxx >= ", bind(3), " AND SP_.emaxy >= ", bind(4)});
  stream->search.grid_range_binds = ranges;
  return out.status();
}

int32_t db_gen_spatial_sqlstmt(DB_STREAM *stream, SQLstring *sql, int32_t base_filter)
{
  const int32_t kind = stream->layer_storage_kind;
  if (db_is_sdo_kind(kind))
    return db_add_spatialtype_spatial_query(stream, sql, 1);
  if (!db_is_grid_kind(kind))
    return DB_INVALID_STORAGE_KIND;
  const SearchNames names = db_search_names(stream);
  const std::string index = db_search_index_name("S%d_IX1", names.index_id);
  SearchSql out(sql);
  out.add({"(SELECT "});
  out.line({stream->layer->grid_sizes[1] == 0 ? " /*+ INDEX(" : " /*+ USE_CONCAT INDEX(", "SP_ ",
            index, ") */ "});
  const int32_t plan = stream->query_plan;
  if (plan == DB_PLAN_INDEX_ONLY || plan == DB_PLAN_INDEX_ATTRIBUTES)
    out.add({"DISTINCT sp_fid, emaxx, emaxy "});
  else if (db_search_in_grid_order(stream))
    out.line({" sp_fid, eminx, eminy, emaxx, emaxy, gx, gy, row_number()  over (partition by "
              "sp_fid order by gx,gy) rn "});
  else
    out.add({"DISTINCT sp_fid, eminx, eminy, emaxx, emaxy "});
  out.line({"FROM ", names.index_table, " SP_ "});
  if (base_filter)
    out.add({", "}).line({names.layer_table, " B_ "});
  out.add({" WHERE "});
  if (out.status() != 0)
    return out.status();
  if (int32_t status = db_gen_grid_filter(stream, sql); status != 0)
    return status;
  if (base_filter)
    out.line({" AND SP_.sp_fid = B_.", names.column});
  return out.add({")"}).status();
}
