// Oracle Spatial searches: the statement of sdo_search_text.h prepared
// with its window bound and its rows' geometries and row ids defined.
#include "query/search/sdo_search_run.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "core/state_filter.h"
#include "core/stream/stream.h"
#include "core/stream_parameters.h"
#include "layers/sdo/sdo_feature_read.h"
#include "layers/sdo/sdo_query_defines.h"
#include "layers/sdo/sdo_stream_section.h"
#include "layers/sdo_feature_buffers.h"
#include "layers/search_text/search_text.h"
#include "ops/nvelop.h"
#include "query/search/search_run.h"
#include "query/search/search_setup.h"
#include "query/search/search_sql.h"
#include "runtime/registrations/registration_callback.h"
#include "vlm_error.h"
#include "vlm_filter.h"

namespace
{

constexpr int32_t kWindowBinds = 6;
constexpr int32_t kLineageBinds = 2;
constexpr int32_t kIllegalVariableName = 1036; // a name the statement does not hold

// The filter the window is made of: the first shape that must hold.
const GkShape *window_shape(const DB_STREAM *stream)
{
  const FilterSet &set = stream->filters.set;
  for (int16_t i = 0; i < set.count; ++i) {
    const VL_FILTER &filter = set.filters[i];
    if (filter.filter_type == VL_SHAPE_FILTER && filter.truth && filter.filter.shape)
      return &filter.filter.shape->geometry;
  }
  return nullptr;
}

int32_t define_row_ids(DB_STREAM *stream)
{
  DB_STREAM_SEARCH &search = stream->search;
  if (int32_t status = db_take_search_index_arrays(stream); status != 0)
    return status;
  return db_sda_define_array_by_pos(&search.statement, 2, search.fids, sizeof(int32_t), SQLT_INT,
                                    search.fid_indicators, nullptr, sizeof(int32_t), nullptr);
}

// The state a versioned table's read asks for: ":state_id1" and
// ":lineage_name" of the stream's state read; a statement without them
// needs none.
int32_t bind_lineage(DB_STREAM *stream)
{
  const StateFilter *state = stream->state_filter;
  if (!state || !stream->lineage_bind_requested)
    return 0;
  DB_STREAM_SEARCH &search = stream->search;
  search.state_id = state->state_id;
  search.lineage_name = state->lineage_name;
  DB_SDA *statement = &search.statement;
  for (const auto &[name, value] : {std::pair{":state_id1", &search.state_id},
                                    std::pair{":lineage_name", &search.lineage_name}}) {
    const int32_t status =
        db_sda_bind_by_name(statement, name, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    if (status != 0 && status != kIllegalVariableName) {
      db_stream_err(stream, db_sda_oci_error(statement));
      return -51;
    }
  }
  search.versioned_binds = 1;
  return 0;
}

} // namespace

int32_t db_bind_sqltype_search_values(DB_STREAM *stream)
{
  const GkShape *window = window_shape(stream);
  if (!window)
    return DB_NO_SEARCH_ENVELOPE;
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section)
    return -12;
  if (int32_t status = db_sqltype_allocate_buffers(stream); status != 0)
    return status;
  section->writes.filter_mode = true;
  section->writes.filter_shape = window;
  if (int32_t status = db_sqltype_bind_columns(stream, &stream->search.statement); status != 0)
    return status;
  return db_sqltype_buffer_feature(stream);
}

bool db_sdo_search(const DB_STREAM *stream)
{
  return db_is_sdo_kind(stream->layer_storage_kind);
}

int32_t db_prepare_sdo_search(DB_STREAM *stream)
{
  if (!window_shape(stream))
    return DB_NO_SEARCH_ENVELOPE;
  DB_SDA *statement = &stream->search.statement;
  db_sda_free(statement);
  db_sda_init(stream->instance, statement);
  statement->defines_requested = 2;
  statement->binds_requested = kWindowBinds + kLineageBinds + stream->parameter_count;
  if (int32_t status = db_stream_prepare_stmt(stream, statement, stream->sql->text); status != 0)
    return status;
  if (int32_t status = db_bind_sqltype_search_values(stream); status != 0)
    return status;
  if (int32_t status = db_sqltype_allocate_define_buffers(stream); status != 0)
    return status;
  if (int32_t status = db_sqltype_define_columns(stream, statement, 1); status != 0)
    return status;
  if (int32_t status = define_row_ids(stream); status != 0)
    return status;
  if (int32_t status = bind_lineage(stream); status != 0)
    return status;
  VL_REGINFO registration{};
  const std::string table = std::string(stream->layer_owner) + "." + stream->layer_table;
  if (int32_t status = db_registration_get_by_name(stream->instance, table.c_str(), &registration);
      status != 0) {
    return status;
  }
  DB_SEARCH_RUN *run = db_search_run_of(stream);
  if (!run)
    return -12;
  run->id_column = registration.rowid_column;
  if (stream->parameter_count > 0)
    return db_stream_set_parameter_values(stream, statement);
  return 0;
}

int32_t db_read_sdo_row(DB_STREAM *stream, int32_t row, VL_SHAPE **shape, int64_t envelope[4])
{
  *shape = nullptr;
  if (int32_t status = db_sqltype_get_feature(stream, row); status != 0)
    return status;
  DB_SQLTYPE_BUFFERS *section = db_sqltype_section(stream);
  if (!section || section->null_shape || !section->feature)
    return 0;
  GkShape &g = section->feature->geometry;
  if (int32_t status = VLS_map_shape_error_to_vlm(GksNvelop(&g)); status != 0)
    return status;
  envelope[0] = g.envelope.minx, envelope[1] = g.envelope.miny;
  envelope[2] = g.envelope.maxx, envelope[3] = g.envelope.maxy;
  g.reserved[1] = static_cast<uint32_t>(stream->search.fids[row]);
  *shape = section->feature;
  return 0;
}
