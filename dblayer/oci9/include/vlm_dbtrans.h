/* Transaction brackets of the worker's requests: update, default and user
 * transactions, commit every N operations inside a user transaction, and
 * rollbacks that tell the worker. Each returns 0, or -51 with the database
 * error in the instance's extended error record. */
#ifndef VLM_DBTRANS_H
#define VLM_DBTRANS_H

#include <stdint.h>

#include "vlm_dbinstance.h"

#ifdef __cplusplus
extern "C" {
#endif

VL_ERROR_CODE DB_trans_updt_start(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_updt_commit(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_updt_rollback(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_def_start(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_defwr_start(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_def_commit(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_def_rollback(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_user_start(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_user_commit(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_user_rollback(DB_INSTANCE *instance);
/* After each operation: commits outside a user transaction, every
 * interval-th call inside one. */
VL_ERROR_CODE DB_trans_auto_commit_control(DB_INSTANCE *instance);
/* Commits; -51 on failure without recording the error. */
VL_ERROR_CODE DB_trans_release_requests(DB_INSTANCE *instance);
VL_ERROR_CODE DB_trans_set_autocommit(DB_INSTANCE *instance, int32_t interval);
VL_ERROR_CODE DB_trans_get_autocommit(const DB_INSTANCE *instance, int32_t *interval);
/* The rollback callback comes only from DB_INSTANCE_INIT; this does nothing. */
VL_ERROR_CODE DB_trans_set_rollback_notifier(DB_INSTANCE *instance, void (*notifier)(void *context));

#ifdef __cplusplus
}
#endif

#endif
