// The one-row extent statement.
#include "versions/envelopes/envelope_exec.h"

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{
constexpr int32_t kFinished = -4;
constexpr int32_t kInvalidSql = -42;
constexpr double kEmptyStart = 9223372036854775808.0;
} // namespace

DbLayerExtent db_empty_layer_extent()
{
  return {{kEmptyStart, kEmptyStart, 0.0, 0.0}, 0.0, 0.0};
}

bool db_extent_is_empty(const VL_ENVELOPE &envelope)
{
  return envelope.maxx < envelope.minx || envelope.maxy < envelope.miny;
}

int32_t db_state_and_log_bind_count(const DB_INSTANCE *instance, const StateFilter *filter)
{
  return (filter && filter->kind == STATE_FILTER_NORMAL_SL_JOIN ? 2 : 0) +
         (instance->lf_data_id_pending ? 1 : 0);
}

int32_t db_bind_state_and_log(DB_SDA *sda, const StateFilter *filter, DbStateLogValues *values)
{
  DB_INSTANCE *instance = sda->instance;
  int32_t status = 0;
  if (filter && filter->kind == STATE_FILTER_NORMAL_SL_JOIN) {
    values->state_id = filter->state_id;
    values->lineage_name = filter->lineage_name;
    status = db_sda_bind_by_name(sda, ":state_id1", &values->state_id, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
    if (status == 0)
      status = db_sda_bind_by_name(sda, ":lineage_name", &values->lineage_name, sizeof(int32_t),
                                   SQLT_INT, nullptr, nullptr);
  }
  if (status == 0 && instance->lf_data_id_pending) {
    values->lf_data_id = instance->lf_data_id;
    instance->lf_data_id_pending = 0;
    status = db_sda_bind_by_name(sda, ":lf_data_id", &values->lf_data_id, sizeof(int32_t), SQLT_INT,
                                 nullptr, nullptr);
  }
  return status;
}

int32_t db_envelope_statement_failure(DB_SDA *sda, const char *format)
{
  DB_INSTANCE *instance = sda->instance;
  const DB_ORA_ERROR error = db_sda_oci_error(sda);
  const int32_t status = db_oracle_to_vlm_error(instance, error.code);
  if (status == kFinished)
    return 0;
  if (status != kInvalidSql)
    VLS_print_vlmerr(instance->log, 0, format, error.code);
  dberr(instance, error);
  if (status == kInvalidSql)
    instance->error.vlm_error = kInvalidSql;
  return status;
}

const DbEnvelopeMessages DB_ENVELOPE_MESSAGES{"S_exec_get_envelope() OCI Define Error(%d).\n",
                                              "S_exec_get_envelope() Fetch Error (%d)\n"};

int32_t db_run_envelope_statement(DB_SDA *sda, const StateFilter *filter,
                                  const DbEnvelopeMessages &messages,
                                  const std::function<int32_t(DB_SDA *)> &bind,
                                  DbLayerExtent *extent)
{
  DB_INSTANCE *instance = sda->instance;
  double values[6]{};
  int16_t nulls[6]{};
  DbStateLogValues binds{};
  int32_t status = 0;
  for (int32_t i = 0; status == 0 && i < 6; ++i)
    status = db_sda_define_by_pos(sda, i + 1, &values[i], sizeof(double), SQLT_FLT, &nulls[i],
                                  nullptr, nullptr);
  if (status == 0)
    status = db_bind_state_and_log(sda, filter, &binds);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(sda);
    VLS_print_vlmerr(instance->log, 0, messages.define_error, error.code);
    dberr(instance, error);
    return -51;
  }
  if (bind) {
    if (status = bind(sda); status != 0)
      return status;
  }
  if (db_sda_execute_stmt(sda, 1, DB_EXEC_DEFAULT) != 0)
    return db_envelope_statement_failure(sda, messages.fetch_error);
  double *bounds[] = {&extent->envelope.minx, &extent->envelope.miny, &extent->envelope.maxx,
                      &extent->envelope.maxy, &extent->minz,          &extent->maxz};
  for (int32_t i = 0; i < 6; ++i)
    if (nulls[i] != -1)
      *bounds[i] = values[i];
  return 0;
}

int32_t db_exec_get_envelope(DB_INSTANCE *instance, const char *sql, const StateFilter *filter,
                             DbLayerExtent *extent)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.binds_requested = db_state_and_log_bind_count(instance, filter);
  sda.defines_requested = 6;
  int32_t status = db_sda_prepare_stmt(&sda, sql);
  if (status == 0)
    status = db_run_envelope_statement(&sda, filter, DB_ENVELOPE_MESSAGES, nullptr, extent);
  db_sda_free(&sda);
  return status;
}
