// Figures over the rows a stream's query would return: over the whole
// query in the stream's state, or, when the stream's spatial filters are
// to decide, over a temporary log file that a filtered run of the query
// fills first and that is removed after the call.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/state_filter.h"
#include "main/server_connection.h"
#include "streams/queries/query_setup.h"
#include "streams/stream_setups.h"
#include "streams/versions/state_reads.h"
#include "versions/envelopes/layer_envelopes.h"
#include "vlm_dblayers.h"
#include "vlm_dblog.h"
#include "vlm_dbquery.h"
#include "vlm_dbstatistics.h"
#include "vlm_dbtrans.h"

namespace
{

constexpr VL_ERROR_CODE kEnd = -4;
constexpr VL_ERROR_CODE kLayerNotFound = -20;
constexpr VL_ERROR_CODE kTwoLayers = -133;
constexpr VL_ERROR_CODE kNoRowIdColumn = -186;
constexpr VL_ERROR_CODE kPluginActive = -1;
constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kDistinctValuesCut = -1003;
constexpr int32_t kCreate = 3;

VL_ERROR_CODE stream_status(Server_Stream *stream, VL_ERROR_CODE status, int32_t extended)
{
  stream->error.vlm_error = status;
  stream->error.ext_error = extended;
  return status;
}

// The one layer among the construct's tables: -133 for a second, -20 for
// none.
VL_ERROR_CODE only_layer(Server_Stream *stream, const VL_SQL_CONSTRUCT *construct,
                         VL_LAYERINFO **layer)
{
  Server_Connection *conn = stream->connection;
  *layer = nullptr;
  for (int32_t t = 0; construct && t < construct->num_tables; ++t) {
    VL_LAYERINFO *found = nullptr;
    const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
        conn->dbms, stream->dbms_stream, construct->tables[t], nullptr, conn->user_name, &found);
    if (status == kLayerNotFound)
      continue;
    if (status != 0)
      return stream_dbms_failure(stream, status);
    if (*layer)
      return stream_status(stream, kTwoLayers, 0);
    *layer = found;
  }
  return *layer ? 0 : stream_status(stream, kLayerNotFound, 0);
}

// What every figure starts with: the transaction, the layer of the layer
// figures and the query's own log file.
struct Opening {
  const VL_SQL_CONSTRUCT *construct = nullptr;
  VL_LAYERINFO *layer = nullptr;
  VL_LOGINFO loginfo{};
  bool has_log = false;
};

VL_ERROR_CODE open_figures(Server_Stream *stream, const VL_QUERYINFO *query, bool of_layer,
                           Opening *opening)
{
  Server_Connection *conn = stream->connection;
  opening->construct = query->construct;
  if (const VL_ERROR_CODE status = DB_trans_def_start(conn->dbms); status != 0)
    return sv_dbms_failure(conn, status);
  if (of_layer)
    if (const VL_ERROR_CODE status = only_layer(stream, query->construct, &opening->layer);
        status != 0)
      return status;
  opening->has_log = query->logfile && query->logfile[0] != '\0';
  if (opening->has_log)
    if (const VL_ERROR_CODE status =
            DB_log_get_by_name(conn->dbms, query->logfile, &opening->loginfo);
        status != 0)
      return stream_status(stream, status, errno);
  return 0;
}

VL_ERROR_CODE close_figures(Server_Stream *stream, VL_ERROR_CODE status)
{
  Server_Connection *conn = stream->connection;
  const VL_ERROR_CODE committed = DB_trans_def_commit(conn->dbms);
  if (committed != 0) {
    sv_dbms_failure(conn, committed);
    return status != 0 ? status : committed;
  }
  return status;
}

// A new temporary log file on the layer's table (or the construct's first
// table), a layer target when the table has no row-id column.
VL_ERROR_CODE create_temporary_log(Server_Stream *stream, const VL_SQL_CONSTRUCT *construct,
                                   const VL_LAYERINFO *layer, VL_LOGINFO *temporary,
                                   VL_LOG *descriptor)
{
  DB_INSTANCE *instance = stream->connection->dbms;
  if (const VL_ERROR_CODE status = DB_log_make_name(instance, temporary->logfile_name); status != 0)
    return status;
  temporary->flags = DB_LOG_TABLE_TARGET;
  if (layer)
    std::snprintf(temporary->table_name, sizeof temporary->table_name, "%s.%s", layer->owner,
                  layer->table);
  else if (construct && construct->num_tables > 0)
    std::snprintf(temporary->table_name, sizeof temporary->table_name, "%s", construct->tables[0]);
  VL_ERROR_CODE status = DB_log_open(instance, temporary, kCreate, descriptor);
  if (status == kNoRowIdColumn && layer) {
    temporary->flags = DB_LOG_LAYER_TARGET;
    std::snprintf(temporary->spatial_column, sizeof temporary->spatial_column, "%s",
                  layer->spatial_column);
    status = DB_log_open(instance, temporary, kCreate, descriptor);
  }
  return status;
}

// Runs the query with the stream's filters, every fetched id going into
// the open log file and no row kept.
VL_ERROR_CODE query_into_log(Server_Stream *stream, const VL_QUERYINFO *query,
                             const Opening &opening, VL_LOG descriptor)
{
  if (stream->plugin.ssa_loaded)
    return kPluginActive;
  char one[] = "1";
  char *columns[] = {one};
  VL_QUERYINFO ids = *query;
  ids.num_columns = 1;
  ids.columns = columns;
  ids.query_type = VL_QUERYTYPE_JSFA;
  VL_ERROR_CODE status =
      stream_query_setup(stream, &ids, opening.has_log ? &opening.loginfo : nullptr, opening.layer);
  if (status != 0 || stream->no_match)
    return status;
  if ((status = DB_stream_execute_query(stream->dbms_stream, descriptor, 0, stream->state_select,
                                        nullptr)) != 0)
    return stream_dbms_failure(stream, status);
  int16_t shape_indicator = 0;
  int32_t row_id = 0;
  while ((status = DB_stream_fetch_row(stream->dbms_stream, 1, stream->row.values,
                                       stream->row.indicators, &shape_indicator, &row_id)) == 0)
    stream_count_row_read(stream);
  return status == kEnd ? 0 : stream_dbms_failure(stream, status);
}

// The temporary log file the filtered query filled, kept in the state read
// for the figure. Its name is in `temporary` whatever the outcome.
VL_ERROR_CODE fill_temporary_log(Server_Stream *stream, const VL_QUERYINFO *query,
                                 const Opening &opening, VL_LOGINFO *temporary)
{
  DB_INSTANCE *instance = stream->connection->dbms;
  VL_LOG descriptor = 0;
  VL_ERROR_CODE status =
      create_temporary_log(stream, query->construct, opening.layer, temporary, &descriptor);
  if (status != 0)
    return status;
  status = query_into_log(stream, query, opening, descriptor);
  const VL_ERROR_CODE closed = DB_log_close(instance, descriptor);
  if (status == 0)
    status = closed;
  if (status == 0)
    status = DB_log_get_by_name(instance, temporary->logfile_name, temporary);
  if (status != 0)
    return status;
  StateFilter *filter = stream->state_select;
  if (!filter)
    return 0;
  if (!filter->logfile)
    filter->logfile = static_cast<VL_LOGINFO *>(std::malloc(sizeof(VL_LOGINFO)));
  if (!filter->logfile)
    return kNoMemory;
  *filter->logfile = *temporary;
  return 0;
}

using Figure = VL_ERROR_CODE (*)(Server_Stream *, const Opening &, const VL_LOGINFO *, void *);

// Computes the figure over the query, or over the filtered query's
// temporary log file, which never outlives the call.
VL_ERROR_CODE compute(Server_Stream *stream, const VL_QUERYINFO *query, const Opening &opening,
                      Figure figure, void *result)
{
  if (stream->num_filters == 0 || stream->calc_masks == 0) {
    VL_REGINFO registration{};
    const VL_LOGINFO *log = opening.has_log ? &opening.loginfo : nullptr;
    VL_ERROR_CODE status = stream_prepare_state_read(stream, query, log, &registration);
    return status != 0 ? status : figure(stream, opening, log, result);
  }
  VL_LOGINFO temporary{};
  VL_ERROR_CODE status = fill_temporary_log(stream, query, opening, &temporary);
  if (status == 0)
    status = figure(stream, opening, &temporary, result);
  if (temporary.logfile_name[0] != '\0') {
    const VL_ERROR_CODE deleted = DB_log_delete(stream->connection->dbms, temporary.logfile_name);
    if (status == 0)
      status = deleted;
  }
  return status;
}

// Where the extent of a query goes: its envelope and its z range.
struct EnvelopeResult {
  VL_ENVELOPE *envelope;
  double *lowest_z;
  double *highest_z;
};

// The extent of the layer's shapes over the construct in the stream's
// state, or over the rows of a log file among them.
VL_ERROR_CODE layer_envelope(Server_Stream *stream, const Opening &opening, const VL_LOGINFO *log,
                             void *result)
{
  auto *out = static_cast<EnvelopeResult *>(result);
  DB_INSTANCE *instance = stream->connection->dbms;
  const VL_ERROR_CODE status =
      log ? DB_envelope_get_by_logfile(instance, opening.layer, log, opening.construct,
                                       stream->state_select, out->envelope, out->lowest_z,
                                       out->highest_z)
          : DB_layer_calculate_envelope(instance, opening.layer, opening.construct,
                                        stream->state_select, 0, out->envelope, out->lowest_z,
                                        out->highest_z);
  return status == 0 ? 0 : sv_dbms_failure(stream->connection, status);
}

// The shape statistics of the layer's features over the construct in the
// stream's state, or over the rows of a log file among them.
VL_ERROR_CODE layer_statistics(Server_Stream *stream, const Opening &opening, const VL_LOGINFO *log,
                               void *result)
{
  const VL_ERROR_CODE status = DB_layer_get_stats_by_logfile(
      stream->connection->dbms, opening.layer->layer_id, opening.construct, stream->state_select,
      log, static_cast<VL_LAYER_STATS *>(result));
  return status == 0 ? 0 : sv_dbms_failure(stream->connection, status);
}

// What the figures of a column ask and where they go.
struct ColumnStatistics {
  const char *column;
  int32_t mask;
  int32_t most_distinct;
  int32_t *longest;
  VL_STATS *statistics;
};

// The figures of a column over the construct in the stream's state, or
// over the rows of a log file among them; a cut distinct-value list keeps
// what was read.
VL_ERROR_CODE column_statistics(Server_Stream *stream, const Opening &opening,
                                const VL_LOGINFO *log, void *result)
{
  auto *asked = static_cast<ColumnStatistics *>(result);
  const VL_ERROR_CODE status = DB_table_calculate_stats_by_logfile(
      stream->connection->dbms, asked->column, asked->mask, opening.construct, stream->state_select,
      log, asked->most_distinct, asked->longest, asked->statistics);
  return status == 0 || status == kDistinctValuesCut ? status
                                                     : sv_dbms_failure(stream->connection, status);
}

VL_ERROR_CODE figure_of(Server_Stream *stream, const VL_QUERYINFO *query, bool of_layer,
                        Figure figure, void *result)
{
  Opening opening;
  VL_ERROR_CODE status = open_figures(stream, query, of_layer, &opening);
  if (status == 0 && !of_layer && stream->num_filters > 0 && stream->calc_masks != 0)
    status = only_layer(stream, query->construct, &opening.layer);
  if (status == 0)
    status = compute(stream, query, opening, figure, result);
  return close_figures(stream, status);
}

} // namespace

extern "C" {

VL_ERROR_CODE stream_calculate_layer_envelope(Server_Stream *stream, VL_QUERYINFO *query_info,
                                              VL_ENVELOPE *envelope, double *lowest_z,
                                              double *highest_z)
{
  *lowest_z = *highest_z = 0;
  EnvelopeResult result{envelope, lowest_z, highest_z};
  return figure_of(stream, query_info, true, layer_envelope, &result);
}

VL_ERROR_CODE stream_calculate_layer_stats(Server_Stream *stream, VL_QUERYINFO *query_info,
                                           VL_LAYER_STATS *statistics)
{
  return figure_of(stream, query_info, true, layer_statistics, statistics);
}

VL_ERROR_CODE stream_calculate_table_stats(Server_Stream *stream, const char *column, int32_t mask,
                                           VL_QUERYINFO *query_info, int32_t most_distinct,
                                           int32_t *longest, VL_STATS *statistics)
{
  *longest = 0;
  ColumnStatistics asked{column, mask, most_distinct, longest, statistics};
  return figure_of(stream, query_info, false, column_statistics, &asked);
}

} // extern "C"
