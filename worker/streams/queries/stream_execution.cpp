// Running a stream's query: its parameter values, its state read brought
// up to date, the execution in the DBMS stream and the first row buffer.
#include <cstdlib>

#include "core/state_filter.h"
#include "main/server_connection.h"
#include "main/svr_loop.h"
#include "plugins/plugin_host.h"
#include "streams/queries/query_setup.h"
#include "streams/queries/row_fill.h"
#include "streams/state_selection.h"
#include "streams/stream_pool.h"
#include "streams/stream_requests.h"
#include "vlm_dbquery.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversions.h"
#include "vlm_row_buffer.h"
#include "vlm_row_transfer.h"

namespace
{

constexpr VL_ERROR_CODE kEnd = -4;
constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kOutsideGeodeticExtent = -369;
constexpr int32_t kParameterRelease = 89000;

VL_ERROR_CODE answer(CHANLSYS *channel, VL_ERROR_CODE status)
{
  clntret(channel, status);
  return status;
}

void end_rows(Server_Stream *stream)
{
  SB_reset(stream->row_buffer->rows);
  SB_set_last_buffer(stream->row_buffer->rows);
}

// The primary state may have moved since the query was set up: its lineage
// text follows it.
VL_ERROR_CODE refresh_state_read(Server_Stream *stream)
{
  StateFilter *filter = stream->state_select;
  const VL_STATEINFO &state = stream->primary.state;
  if (!filter || !state.lineage || state.id == filter->state_id)
    return 0;
  VL_ERROR_CODE status = stream_lock_filter_state(stream);
  if (status == 0)
    status = user_state_read_access(stream);
  if (status != 0) {
    stream_unlock_filter_state(stream);
    return status;
  }
  char *text = nullptr;
  status = DB_state_lineage_string(stream->connection->dbms, &state, nullptr, 0, &text, 0, 0,
                                   DB_STATE_SLOT_SOURCE_LINEAGE);
  if (status != 0) {
    std::free(text);
    state_select_free(stream);
    return status;
  }
  std::free(filter->lineage_list);
  filter->lineage_list = text;
  filter->state_id = state.id;
  filter->lineage_name = state.lineage_name;
  return 0;
}

// With the client asking for masks, one relation word a filter goes with
// every row, after the row's indicators; made at the query's first
// execution.
VL_ERROR_CODE prepare_masks(Server_Stream *stream)
{
  if (stream->executed && stream->filter_masks)
    return 0;
  std::free(stream->filter_masks);
  stream->filter_masks = nullptr;
  stream->filter_mask_count = 0;
  if (stream->num_filters > 0 && stream->calc_masks != 0) {
    stream->filter_masks =
        static_cast<int32_t *>(std::calloc(static_cast<size_t>(stream->num_filters), sizeof(int32_t)));
    if (!stream->filter_masks)
      return -12;
    stream->filter_mask_count = stream->num_filters;
  }
  stream->row.row_ids = stream->filter_masks;
  stream->row.num_row_ids = stream->filter_mask_count;
  return 0;
}

// The query's rows after the answer: the first buffer, or the commit of a
// statement without result columns.
VL_ERROR_CODE first_rows(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->no_match)
    return 0;
  if (stream->row.num_columns > 0 || !stream->query_prepared)
    return load_buffer(channel, stream, 1);
  const VL_ERROR_CODE status = DB_trans_def_commit(stream->connection->dbms);
  return status != 0 ? stream_dbms_failure(stream, status) : 0;
}

} // namespace

extern "C" VL_ERROR_CODE execute_stream(CHANLSYS *channel, Server_Stream *stream)
{
  // The parameter values follow the request whatever comes of it.
  if (stream->query_prepared && stream->row.num_params > 0 &&
      stream->connection->peer_release >= kParameterRelease)
    if (const VL_ERROR_CODE status = VLS_read_parameter_data(channel, &stream->row); status != 0)
      return answer(channel, status);
  VL_ERROR_CODE status = stream_get_buffers(stream, 2);
  if (status != 0 && status != -1)
    return answer(channel, status);
  stream->ssa_row_phase = SV_SSA_ROWS_SOURCE;
  if (!stream->query_prepared) {
    if ((status = SSA_stream_execute(stream, 0)) != 0)
      return answer(channel, status);
  } else if (stream->no_match) {
    end_rows(stream);
  } else {
    if ((status = prepare_masks(stream)) != 0)
      return answer(channel, status);
    if ((status = refresh_state_read(stream)) != 0)
      return answer(channel, status);
    const VL_LOG log = stream->logfile_id > 0 ? stream->logfile_id : 0;
    status = DB_stream_execute_query(stream->dbms_stream, log, 0, stream->state_select, nullptr);
    if (status == kNotImplemented)
      return status; // the handler answers it
    if (status == kOutsideGeodeticExtent) {
      end_rows(stream);
      answer(channel, 0);
      return kEnd;
    }
    if (status != 0)
      return answer(channel, stream_dbms_failure(stream, status));
    stream->executed = 1;
  }
  answer(channel, 0);
  return first_rows(channel, stream);
}
