// A stream's deletes: one row by id, a list of ids, a where clause, and a
// where clause prepared once and run with bound parameters; on the table
// itself or, for a versioned table, in the stream's state, where a row the
// state wrote leaves its adds table and an inherited row gets a deletes
// row.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/state_filter.h"
#include "core/where_clause.h"
#include "gk_system_units.h"
#include "main/server_connection.h"
#include "streams/queries/state_select_build.h"
#include "streams/state_selection.h"
#include "streams/stream_requests.h"
#include "streams/writes/delete_target.h"
#include "streams/writes/row_writes.h"
#include "versions/envelopes/edit_envelopes.h"
#include "versions/envelopes/layer_envelopes.h"
#include "versions/row_locks.h"
#include "vlm_dbdeletes.h"
#include "vlm_dblayers.h"
#include "vlm_dbnames.h"
#include "vlm_dbstate_deletes.h"
#include "vlm_dbtrans.h"
#include "vlm_dbversions.h"
#include "vlm_smlocks.h"

namespace
{

constexpr VL_ERROR_CODE kNoMemory = -12;
constexpr VL_ERROR_CODE kNoRowFound = -22;
constexpr VL_ERROR_CODE kBadArgument = -66;
constexpr VL_ERROR_CODE kNotImplemented = -83;
constexpr VL_ERROR_CODE kInvalidForStream = -128;
constexpr VL_ERROR_CODE kNoRowsDeleted = -1002;
constexpr int32_t kDeleteRowBatch = 8;
constexpr int32_t kLayerNoAutoLocking = 0x00020000;
constexpr int32_t kLayerLoadOnly = 0x00100000;
constexpr int32_t kLockKinds = VL_REG_LAYER | VL_REG_MULTIVERSION | VL_REG_ROW_LOCKS;

// The filter-state lock a state delete holds until it ends.
class StateLockRelease
{
public:
  StateLockRelease(Server_Stream *stream, bool held) : stream_(stream), held_(held) {}
  ~StateLockRelease()
  {
    if (held_)
      stream_unlock_filter_state(stream_);
  }
  StateLockRelease(const StateLockRelease &) = delete;
  StateLockRelease &operator=(const StateLockRelease &) = delete;

private:
  Server_Stream *stream_;
  bool held_;
};

// The automatic layer lock of a plain delete, dropped when the delete ends.
class DeleteAutoLock
{
public:
  explicit DeleteAutoLock(Server_Stream *stream) : stream_(stream) {}
  ~DeleteAutoLock()
  {
    S_auto_lock_release(stream_, layer_id_, &held_);
  }
  DeleteAutoLock(const DeleteAutoLock &) = delete;
  DeleteAutoLock &operator=(const DeleteAutoLock &) = delete;

  // The layer of the stream's registered spatial table that takes
  // automatic locks; null when none does. A failed look-up is returned.
  VL_ERROR_CODE layer(const char *table, VL_LAYERINFO **layer)
  {
    *layer = nullptr;
    const Server_Connection *conn = stream_->connection;
    if ((stream_->registration.flags & kLockKinds) != VL_REG_LAYER)
      return 0;
    VL_LAYERINFO *found = nullptr;
    const VL_ERROR_CODE status = DB_layer_get_info_by_table_name(
        conn->dbms, stream_->dbms_stream, table, nullptr, conn->user_name, &found);
    if (status != 0)
      return status;
    if ((found->eflags & (kLayerNoAutoLocking | kLayerLoadOnly)) == 0 && conn->layer_auto_locking)
      *layer = found;
    return 0;
  }
  VL_ERROR_CODE take(int32_t layer_id, const GkSysEnvelope &envelope)
  {
    layer_id_ = layer_id;
    return S_auto_lock_take(stream_, layer_id, &envelope, &held_);
  }

private:
  Server_Stream *stream_;
  int32_t layer_id_ = 0;
  int32_t held_ = 0;
};

DB_STREAM *dbms(Server_Stream *stream)
{
  return stream->dbms_stream;
}

DB_INSTANCE *instance(Server_Stream *stream)
{
  return stream->connection->dbms;
}

// The stream's state read for a delete of the table, by the clause.
VL_ERROR_CODE state_read(Server_Stream *stream, const char *table, const char *where)
{
  char *tables[] = {const_cast<char *>(table)};
  VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(where)};
  return state_select_initialize(stream, &construct, nullptr, 0, 1);
}

const char *filter_lineage(const Server_Stream *stream)
{
  return stream->state_select ? stream->state_select->lineage_list : nullptr;
}

int32_t filter_state(const Server_Stream *stream)
{
  return stream->state_select ? stream->state_select->state_id : stream->primary.state.id;
}

// The lineage of the stream's state as literal text and as two bound
// subqueries, the text standing in for both when subqueries are not built.
struct RowLineage {
  char *text = nullptr;
  StateSubquery first{'1', nullptr, 0, 0, 0};
  StateSubquery second{'2', nullptr, 0, 0, 0};
  ~RowLineage()
  {
    std::free(text);
    std::free(first.text);
    std::free(second.text);
  }
  VL_ERROR_CODE build(DB_INSTANCE *db, const VL_STATEINFO &state)
  {
    VL_ERROR_CODE status = DB_state_lineage_string(db, &state, nullptr, 0, &text, 0, 0, 0);
    if (status != 0)
      return status;
    status = DB_state_lineage_subquery(db, &state, &first);
    if (status == 0)
      status = DB_state_lineage_subquery(db, &state, &second);
    if (status != kNotImplemented)
      return status;
    for (StateSubquery *subquery : {&first, &second}) {
      std::free(subquery->text);
      if (!(subquery->text = strdup(text)))
        return kNoMemory;
      subquery->high_id = state.id;
      subquery->lineage_name = state.lineage_name;
    }
    return 0;
  }
};

VL_ERROR_CODE delete_row_in_state(Server_Stream *stream, const char *table, int32_t row_id)
{
  const VL_STATEINFO &state = stream->primary.state;
  int32_t row = 0;
  VL_ERROR_CODE status = 0;
  if (S_row_locking(stream) &&
      (status = DB_row_lock_conflict_by_ids(dbms(stream), 1, &row_id, &row)) != 0)
    return S_delete_failure(stream, status);
  RowLineage lineage;
  if ((status = lineage.build(instance(stream), state)) != 0) {
    DB_trans_updt_rollback(instance(stream));
    return status == VLS_NO_MEMORY_INTERNAL ? kNoMemory : status;
  }
  int32_t written_in = 0, shape_id = -1, raster_id = 0;
  int32_t *xml_ids = nullptr;
  status = DB_registered_table_get_row_state(instance(stream), dbms(stream), &stream->registration,
                                             state.id, &lineage.first, &lineage.second, row_id,
                                             &written_in, &shape_id, &xml_ids, &raster_id);
  if (status == 0 && S_row_locking(stream)) {
    status = DB_row_lock_remove_by_ids(dbms(stream), 1, &row_id, state.id, lineage.text, &row);
    if (status == 0)
      status = DB_row_lock_flush(dbms(stream));
  }
  if (status == 0 && written_in == state.id) {
    int32_t layer_id = 0;
    VL_LAYERINFO *layer = nullptr;
    if ((stream->registration.flags & VL_REG_LAYER) && shape_id != -1 &&
        DB_layer_get_info_by_table_name(instance(stream), dbms(stream), table, nullptr,
                                        stream->connection->user_name, &layer) == 0) {
      layer_id = layer->layer_id;
    }
    status = DB_registered_table_delete_adds_row(instance(stream), dbms(stream),
                                                 &stream->registration, layer_id, row_id, state.id,
                                                 shape_id, xml_ids, raster_id);
  } else if (status == 0) {
    status = DB_registered_table_insert_delete_row(instance(stream), &stream->registration, row_id,
                                                   written_in, state.id);
  }
  std::free(xml_ids);
  if (status == 0)
    status = S_mark_table_modified(stream);
  return status == 0 ? 0 : S_delete_instance_failure(stream, status);
}

VL_ERROR_CODE delete_plain_row(Server_Stream *stream, const char *table, int32_t row_id)
{
  int32_t row = 0;
  VL_ERROR_CODE status = 0;
  if (S_row_locking(stream) &&
      (status = DB_row_lock_conflict_by_ids(dbms(stream), 1, &row_id, &row)) != 0)
    return S_delete_failure(stream, status);
  DeleteAutoLock lock(stream);
  VL_LAYERINFO *layer = nullptr;
  if ((status = lock.layer(table, &layer)) != 0)
    return S_delete_instance_failure(stream, status);
  if (layer) {
    GkSysEnvelope envelope{INT64_MAX, INT64_MAX, 0, 0};
    int32_t layer_id = layer->layer_id;
    status = DB_envelope_get_delete_by_id(dbms(stream), &stream->registration, row_id, &envelope,
                                          &layer_id);
    // A row without a shape takes no lock.
    if (status == 0)
      status = lock.take(layer->layer_id, envelope);
    else if (status != kNoRowFound)
      return S_delete_failure(stream, status);
    else
      status = 0;
    if (status != 0)
      return status;
  }
  if (S_row_locking(stream)) {
    status = DB_row_lock_remove_by_ids(dbms(stream), 1, &row_id, -1, nullptr, &row);
    if (status == 0)
      status = DB_row_lock_flush(dbms(stream));
    if (status != 0)
      return S_delete_failure(stream, status);
  }
  status = DB_stream_delete_row(dbms(stream), &stream->registration, row_id);
  return status == 0 ? 0 : S_delete_failure(stream, status);
}

VL_ERROR_CODE delete_plain_ids(Server_Stream *stream, const char *table, const int32_t *ids,
                               int32_t count)
{
  int32_t row = 0;
  VL_ERROR_CODE status = 0;
  if (S_row_locking(stream) &&
      (status = DB_row_lock_conflict_by_ids(dbms(stream), count, ids, &row)) != 0)
    return status;
  DeleteAutoLock lock(stream);
  VL_LAYERINFO *layer = nullptr;
  if ((status = lock.layer(table, &layer)) != 0)
    return status;
  if (layer) {
    GkSysEnvelope envelope{INT64_MAX, INT64_MAX, 0, 0};
    status =
        DB_envelope_get_id_list(dbms(stream), &stream->registration, layer, ids, count, &envelope);
    if (status != 0) {
      stream->error = DB_instance_get_xerr(instance(stream));
      return status;
    }
    if ((status = lock.take(layer->layer_id, envelope)) != 0)
      return status;
  }
  if (S_row_locking(stream)) {
    status = DB_row_lock_remove_by_ids(dbms(stream), count, ids, -1, nullptr, &row);
    if (status == 0)
      status = DB_row_lock_flush(dbms(stream));
    if (status != 0)
      return status;
  }
  return DB_stream_delete_by_ids(dbms(stream), &stream->registration, ids, count);
}

VL_ERROR_CODE delete_ids_in_state(Server_Stream *stream, const char *table, const int32_t *ids,
                                  int32_t count)
{
  VL_ERROR_CODE status = state_read(stream, table, nullptr);
  if (status != 0)
    return status;
  if (S_row_locking(stream)) {
    int32_t row = 0;
    status = DB_row_lock_conflict_by_ids(dbms(stream), count, ids, &row);
    if (status == 0)
      status = DB_row_lock_remove_by_ids(dbms(stream), count, ids, filter_state(stream),
                                         filter_lineage(stream), &row);
    if (status == 0)
      status = DB_row_lock_flush(dbms(stream));
    if (status != 0)
      return status;
  }
  status = DB_stream_delete_state_by_ids(dbms(stream), &stream->registration, ids, count,
                                         stream->state_select);
  if (status == 0 && (status = S_mark_table_modified(stream)) != 0)
    stream->error = DB_instance_get_xerr(instance(stream));
  return status;
}

// The system envelope of the rows a clause selects; inverted for none.
VL_ERROR_CODE clause_envelope(Server_Stream *stream, VL_LAYERINFO *layer, const char *table,
                              const char *where, GkSysEnvelope *system)
{
  char *tables[] = {const_cast<char *>(table)};
  VL_SQL_CONSTRUCT construct{1, tables, const_cast<char *>(where)};
  VL_ENVELOPE envelope{9223372036854775808.0, 9223372036854775808.0, 0, 0};
  VL_ERROR_CODE status = DB_layer_calculate_envelope(instance(stream), layer, &construct, nullptr,
                                                     0, &envelope, nullptr, nullptr);
  if (status != 0) {
    stream->error = DB_instance_get_xerr(instance(stream));
    return status;
  }
  *system = GkSysEnvelope{INT64_MAX, INT64_MAX, 0, 0};
  if (envelope.minx > envelope.maxx || envelope.miny > envelope.maxy)
    return 0;
  const GK_ERROR_CODE converted = GksEnvelopeToSystem(layer->coordref, &envelope, system);
  return converted == 0 ? 0 : VLS_map_shape_error_to_vlm(converted);
}

VL_ERROR_CODE delete_plain_where(Server_Stream *stream, const char *table, const char *where)
{
  VL_ERROR_CODE status = 0;
  if (S_row_locking(stream)) {
    int32_t row = 0;
    if ((status = DB_row_lock_conflict_by_query(dbms(stream), -1, nullptr, nullptr, nullptr, where,
                                                &row)) != 0)
      return status;
  }
  DeleteAutoLock lock(stream);
  VL_LAYERINFO *layer = nullptr;
  if ((status = lock.layer(table, &layer)) != 0)
    return status;
  if (layer) {
    GkSysEnvelope envelope{};
    if ((status = clause_envelope(stream, layer, table, where, &envelope)) != 0)
      return status;
    if ((status = lock.take(layer->layer_id, envelope)) != 0)
      return status;
  }
  if (S_row_locking(stream) &&
      (status = DB_row_lock_remove_by_query(dbms(stream), nullptr, -1, nullptr, nullptr, nullptr,
                                            where)) != 0)
    return status;
  return DB_stream_delete_where(dbms(stream), table, where);
}

VL_ERROR_CODE delete_where_in_state(Server_Stream *stream, const char *table, const char *where)
{
  VL_ERROR_CODE status = state_read(stream, table, where);
  if (status != 0)
    return status;
  if (S_row_locking(stream)) {
    int32_t row = 0;
    status = DB_row_lock_conflict_by_query(dbms(stream), filter_state(stream),
                                           filter_lineage(stream), nullptr, nullptr, where, &row);
    if (status == 0)
      status = DB_row_lock_remove_by_query(dbms(stream), nullptr, filter_state(stream),
                                           filter_lineage(stream), nullptr, nullptr, where);
    if (status != 0)
      return status;
  }
  status = DB_stream_delete_state_where(dbms(stream), &stream->registration, where,
                                        stream->state_select);
  if (status == 0 && (status = S_mark_table_modified(stream)) != 0)
    stream->error = DB_instance_get_xerr(instance(stream));
  return status;
}

// A user's clause is one condition: nothing runs after it.
bool one_clause(const char *where)
{
  return !where || db_is_one_clause(where);
}

// A delete that succeeded is committed as an update is (outside a user
// transaction at once, inside one by the autocommit interval): a client
// that ends its connection next would lose it otherwise.
VL_ERROR_CODE committed(Server_Stream *stream, VL_ERROR_CODE status)
{
  if (status != 0)
    return status;
  status = DB_trans_auto_commit_control(instance(stream));
  return status == 0 ? 0 : S_write_failure(stream, status);
}

void start_operation(Server_Stream *stream)
{
  S_release_write_setup(stream);
  stream->operation_kind = SV_STREAM_OPERATION_NONE;
  stream->executed = 0;
}

} // namespace

extern "C" {

VL_ERROR_CODE delete_row(Server_Stream *stream, const char *table, int32_t row_id)
{
  start_operation(stream);
  int32_t in_state = 0;
  VL_ERROR_CODE status = S_delete_target(stream, table, 0, 1, &in_state);
  if (status != 0)
    return status;
  StateLockRelease release(stream, (stream->registration.flags & VL_REG_MULTIVERSION) != 0);
  if ((status = S_delete_row_locks(stream, kDeleteRowBatch)) != 0)
    return status;
  return committed(stream, in_state ? delete_row_in_state(stream, table, row_id)
                                    : delete_plain_row(stream, table, row_id));
}

VL_ERROR_CODE delete_from_table_by_ids(Server_Stream *stream, const char *table, const int32_t *ids,
                                       int32_t count)
{
  start_operation(stream);
  if (count < 0 || (count > 0 && !ids))
    return kBadArgument;
  int32_t in_state = 0;
  VL_ERROR_CODE status = S_delete_target(stream, table, 0, 0, &in_state);
  if (status != 0)
    return status;
  StateLockRelease release(stream, (stream->registration.flags & VL_REG_MULTIVERSION) != 0);
  if ((status = S_delete_row_locks(stream, 0)) != 0)
    return status;
  status = in_state ? delete_ids_in_state(stream, table, ids, count)
                    : delete_plain_ids(stream, table, ids, count);
  return status == 0 ? committed(stream, 0) : S_delete_failure(stream, status);
}

VL_ERROR_CODE delete_from_table_where(Server_Stream *stream, const char *table, const char *where)
{
  start_operation(stream);
  if (!one_clause(where))
    return kBadArgument;
  int32_t in_state = 0;
  VL_ERROR_CODE status = S_delete_target(stream, table, 1, 0, &in_state);
  if (status != 0)
    return status;
  StateLockRelease release(stream, (stream->registration.flags & VL_REG_MULTIVERSION) != 0);
  if ((status = S_delete_row_locks(stream, 0)) != 0)
    return status;
  status = in_state ? delete_where_in_state(stream, table, where)
                    : delete_plain_where(stream, table, where);
  return status == 0 ? committed(stream, 0) : S_delete_failure(stream, status);
}

VL_ERROR_CODE init_delete_table(Server_Stream *stream, const char *table, const char *where)
{
  start_operation(stream);
  if (!one_clause(where))
    return kBadArgument;
  int32_t in_state = 0;
  VL_ERROR_CODE status = S_delete_target(stream, table, 1, 0, &in_state);
  if (status != 0)
    return status;
  const bool versioned = (stream->registration.flags & VL_REG_MULTIVERSION) != 0;
  if (in_state && (status = state_read(stream, table, where)) != 0) {
    stream_unlock_filter_state(stream);
    return status;
  }
  if ((status = S_delete_row_locks(stream, 0)) == 0) {
    status = DB_stream_init_delete_table(dbms(stream), table, where);
    if (status == VLS_NO_MEMORY_INTERNAL)
      status = kNoMemory;
    else if (status != 0)
      status = S_delete_failure(stream, status);
  }
  if (status != 0) {
    if (versioned)
      stream_unlock_filter_state(stream);
    return status;
  }
  // The filter-state lock stays for the executions.
  if (versioned)
    stream->write_flags |= SV_WRITE_STATE_LOCK;
  if (in_state)
    stream->write_flags |= SV_WRITE_UNDER_STATE;
  stream->operation_kind = SV_STREAM_OPERATION_DELETE;
  return 0;
}

VL_ERROR_CODE execute_delete_table(CHANLSYS *channel, Server_Stream *stream)
{
  if (stream->operation_kind != SV_STREAM_OPERATION_DELETE)
    return kInvalidForStream;
  VL_ERROR_CODE status = S_receive_parameter_info(channel, stream);
  if (status != 0)
    return status;
  const bool in_state = (stream->write_flags & SV_WRITE_UNDER_STATE) != 0;
  int32_t row = 0;
  if (in_state) {
    if (S_row_locking(stream)) {
      status =
          DB_row_lock_conflict_by_query(dbms(stream), filter_state(stream), filter_lineage(stream),
                                        nullptr, nullptr, nullptr, &row);
      if (status == 0)
        status = DB_row_lock_remove_by_query(dbms(stream), nullptr, filter_state(stream),
                                             filter_lineage(stream), nullptr, nullptr, nullptr);
      if (status != 0) {
        S_release_write_setup(stream);
        stream->executed = 1;
        return S_delete_failure(stream, status);
      }
    }
    status =
        DB_stream_execute_delete_state(dbms(stream), &stream->registration, stream->state_select);
    if (status == 0 && !stream->executed && stream->primary.active &&
        (status = S_mark_table_modified(stream)) != 0)
      stream->error = DB_instance_get_xerr(instance(stream));
  } else {
    if (S_row_locking(stream) &&
        (status = DB_row_lock_conflict_by_query(dbms(stream), -1, nullptr, nullptr, nullptr,
                                                nullptr, &row)) != 0) {
      stream->executed = 1;
      return S_delete_failure(stream, status);
    }
    // The envelope of a prepared delete is not computed: no automatic lock.
    DB_row_lock_remove_by_query(dbms(stream), nullptr, -1, nullptr, nullptr, nullptr, nullptr);
    status = DB_stream_execute_delete_table(dbms(stream), &stream->registration);
  }
  stream->executed = 1;
  if (status == kNoRowsDeleted)
    return S_write_failure(stream, status);
  if (status == 0)
    return committed(stream, 0);
  return S_delete_failure(stream, status);
}

} // extern "C"
