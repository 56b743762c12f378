// Transaction brackets of the worker's requests.
#include "vlm_dbtrans.h"

#include "core/instance.h"
#include "core/ora_errors.h"
#include "runtime/transaction.h"

namespace {

// Commit or rollback result as a status, the database error recorded.
VL_ERROR_CODE recorded(DB_INSTANCE *instance, int32_t result) {
  if (result == 0) return 0;
  dberr(instance, db_oci_get_trans_error(instance));
  return -51;
}

VL_ERROR_CODE commit(DB_INSTANCE *instance) {
  return recorded(instance, db_transaction_commit(instance));
}

VL_ERROR_CODE rollback(DB_INSTANCE *instance) {
  return recorded(instance, db_rollback_and_notify(instance));
}

}  // namespace

int32_t db_rollback_and_notify(DB_INSTANCE *instance) {
  int32_t result = db_transaction_rollback(instance);
  if (result == 0 && instance->init.rollback_notify) {
    instance->init.rollback_notify(instance->init.server_context);
  }
  return result;
}

int32_t db_rollback_ddlsql(DB_INSTANCE *instance) { return db_rollback_and_notify(instance); }

int32_t db_is_user_trans(const DB_INSTANCE *instance) { return instance->user_transaction; }

int32_t db_auto_commit_buffers(DB_INSTANCE *instance) {
  if (instance->autocommit_interval < 1) return 0;
  if (++instance->operation_count < instance->autocommit_interval) return 0;
  instance->operation_count = 0;
  return 1;
}

extern "C" {

VL_ERROR_CODE DB_trans_updt_start(DB_INSTANCE *instance) {
  return instance->user_transaction ? 0 : commit(instance);
}

VL_ERROR_CODE DB_trans_updt_commit(DB_INSTANCE *instance) {
  return instance->user_transaction ? 0 : commit(instance);
}

VL_ERROR_CODE DB_trans_updt_rollback(DB_INSTANCE *instance) {
  return instance->user_transaction ? 0 : rollback(instance);
}

VL_ERROR_CODE DB_trans_def_start(DB_INSTANCE *instance) { return DB_trans_updt_start(instance); }

VL_ERROR_CODE DB_trans_defwr_start(DB_INSTANCE *instance) { return DB_trans_updt_start(instance); }

VL_ERROR_CODE DB_trans_def_commit(DB_INSTANCE *instance) {
  db_clear_vlm_error(instance);
  return instance->user_transaction ? 0 : commit(instance);
}

VL_ERROR_CODE DB_trans_def_rollback(DB_INSTANCE *instance) { return DB_trans_updt_rollback(instance); }

VL_ERROR_CODE DB_trans_user_start(DB_INSTANCE *instance) {
  VL_ERROR_CODE result = DB_trans_updt_start(instance);
  instance->user_transaction = 1;
  instance->operation_count = 0;
  return result;
}

VL_ERROR_CODE DB_trans_user_commit(DB_INSTANCE *instance) {
  instance->user_transaction = 0;
  VL_ERROR_CODE result = DB_trans_updt_commit(instance);
  instance->operation_count = 0;
  return result;
}

VL_ERROR_CODE DB_trans_user_rollback(DB_INSTANCE *instance) {
  instance->user_transaction = 0;
  VL_ERROR_CODE result = DB_trans_updt_rollback(instance);
  instance->operation_count = 0;
  return result;
}

VL_ERROR_CODE DB_trans_auto_commit_control(DB_INSTANCE *instance) {
  if (!instance->user_transaction) return commit(instance);
  if (instance->autocommit_interval < 1) return 0;
  if (++instance->operation_count < instance->autocommit_interval) return 0;
  instance->operation_count = 0;
  return commit(instance);
}

VL_ERROR_CODE DB_trans_release_requests(DB_INSTANCE *instance) {
  return db_commit_ddlsql(instance) == 0 ? 0 : -51;
}

VL_ERROR_CODE DB_trans_set_autocommit(DB_INSTANCE *instance, int32_t interval) {
  instance->autocommit_interval = interval;
  return 0;
}

VL_ERROR_CODE DB_trans_get_autocommit(const DB_INSTANCE *instance, int32_t *interval) {
  *interval = instance->autocommit_interval;
  return 0;
}

VL_ERROR_CODE DB_trans_set_rollback_notifier(DB_INSTANCE *, void (*)(void *)) { return 0; }

}  // extern "C"
