// The statement layer: the session of a connection and the statement
// descriptor DB_SDA through which every SQL statement of the DBMS layer is
// prepared, bound, executed and fetched.
//
// Results: 0 success; negative product status codes (-12 no memory, -51
// DBMS error, the mapped codes of core/ora_errors.h); positive Oracle
// numbers 1403 (no data), 24347 (null in an aggregate) and 99 (a piecewise
// transfer wants more data).
#pragma once

#include <stdint.h>

#include "oci.h"
#include "vlm_dbinstance.h"

// The Oracle error of one failed call.
struct DB_ORA_ERROR {
  int32_t code;   // ORA number; 1403 no data; 0 none; -2 invalid handle; -51 unreadable
  char text[512]; // Oracle's message
};

// Per-row buffers of values returned through data-at-execute callbacks.
struct DB_RETURNED_VALUES {
  int16_t **indicators;
  uint16_t **return_codes;
  uint32_t **lengths;
  void **values;
  int32_t rows_expected;
  int32_t rows_held;
};

constexpr int32_t DB_BIND_NAME_SIZE = 32; // 31 characters and the terminator

struct DB_SDA {
  OCIStmt *stmt;
  OCIBind **binds;
  int32_t binds_requested; // set by the caller before the first prepare
  int32_t binds_allocated;
  int32_t binds_used; // bind-name slots handed out since the last execute
  OCIDefine **defines;
  int32_t defines_requested;
  int32_t defines_allocated;
  OCIError *err;
  int32_t last_status; // translated result of the last failed or warning call
  int32_t rows_processed;
  int32_t rows_counted; // part of rows_processed already in the session statistics
  char (*bind_names)[DB_BIND_NAME_SIZE];
  int32_t executed;
  DB_INSTANCE *instance;
  DB_RETURNED_VALUES returned;
  char *saved_text; // SQL kept for the SQL trace of held cursors
  // An Oracle code the caller answers itself: an execute failing with it
  // is neither logged nor recorded on the instance.
  int32_t answered_error;
};

// Execute modes of db_sda_execute_stmt.
enum : int32_t {
  DB_EXEC_COMMIT = 1,        // commit on success, then re-apply the rollback segment
  DB_EXEC_DEFAULT = 2,       // stay inside the current transaction
  DB_EXEC_RESET = 3,         // default, then re-apply the rollback segment
  DB_EXEC_DESCRIBE_ONLY = 4, // no iterations, executed flag stays clear
  DB_EXEC_EXACT_FETCH = 5,
  DB_EXEC_FETCH = 6,
};

// Session: environment and handles, attach, session begin. `password` may
// carry "@connect string". Code 0 on success.
DB_ORA_ERROR db_connect(DB_INSTANCE *instance, const char *user, const char *password);
// Ends the session and frees the handles; failures are logged only.
void db_disconnect(DB_INSTANCE *instance);

// Descriptor life.
void db_sda_init(DB_INSTANCE *instance, DB_SDA *sda);
int32_t db_sda_allocate(DB_SDA *sda);
int32_t db_sda_prepare_stmt(DB_SDA *sda, const char *sql);
int32_t db_sda_execute_stmt(DB_SDA *sda, int32_t iterations, int32_t mode);
int32_t db_sda_execute_nrows(DB_SDA *sda, int32_t rows);
int32_t db_sda_execute_and_fetch(DB_SDA *sda, int32_t rows);
int32_t db_sda_fetch(DB_SDA *sda, int32_t rows);
int32_t db_sda_get_rpc(DB_SDA *sda);
// Translates a failed or warning OCI result of a call on the descriptor and
// keeps it as last status: 99 need data, 1403 no data, -2 invalid handle,
// else the ORA number (24345 read as 1406).
int32_t db_sda_check_status(DB_SDA *sda, sword result);
void db_sda_free_stmt(DB_SDA *sda);
void db_sda_free(DB_SDA *sda);

// Binds.
int32_t db_sda_bind_by_pos(DB_SDA *sda, int32_t position, void *value, int32_t size, uint16_t type,
                           void *indicator, uint16_t *length);
int32_t db_sda_bind_by_name(DB_SDA *sda, const char *name, void *value, int32_t size, uint16_t type,
                            void *indicator, uint16_t *length);
int32_t db_sda_bind_array_by_name(DB_SDA *sda, const char *name, void *value, int32_t size,
                                  uint16_t type, int16_t *indicators, uint16_t *lengths,
                                  uint32_t max_array_length, uint32_t *current_count,
                                  uint32_t value_skip, uint16_t *return_codes);
int32_t db_sda_bind_object_by_name(DB_SDA *sda, const char *name, OCIType *type, void **object,
                                   uint16_t external_type, void **indicator_struct);
int32_t db_sda_bind_at_execute(DB_SDA *sda, const char *name, int32_t max_size, uint16_t type,
                               int32_t unused, int32_t with_callbacks, OCICallbackInBind input,
                               OCICallbackOutBind output);
void db_sda_reset_bind_by_name_index(DB_SDA *sda);
// The slot of a placeholder name, added when new; -66 for a name longer
// than 31 characters, -12 when the slots cannot grow.
int32_t db_sda_get_bind_index(DB_SDA *sda, const char *name);

// Defines.
int32_t db_sda_define_by_pos(DB_SDA *sda, int32_t position, void *buffer, int32_t size,
                             uint16_t type, void *indicator, uint16_t *length,
                             uint16_t *return_code);
int32_t db_sda_define_array_by_pos(DB_SDA *sda, int32_t position, void *buffer, int32_t size,
                                   uint16_t type, int16_t *indicators, uint16_t *lengths,
                                   uint32_t value_skip, uint16_t *return_codes);
int32_t db_sda_define_object_by_pos(DB_SDA *sda, int32_t position, OCIType *type, void **object,
                                    uint16_t external_type, void **indicator_struct);

// Piecewise transfer of LONG and LONG RAW values.
int32_t db_sda_set_piecewise_info(DB_SDA *sda, void *buffer, uint32_t length, void *indicator,
                                  uint32_t *length_out, uint16_t *return_code);
int32_t db_sda_set_piecewise_last_segment(DB_SDA *sda, void *buffer, uint32_t length,
                                          void *indicator, uint32_t *length_out,
                                          uint16_t *return_code);
int32_t db_sda_set_piecewise_info_for_insert(DB_SDA *sda, int32_t position, void *buffer,
                                             uint32_t *length, void *indicator,
                                             uint16_t *return_code, uint8_t piece);

// National character (UTF-16) attributes.
int32_t db_get_unicode_env(DB_INSTANCE *instance);
int32_t db_sda_set_bind_unicode_attrs(DB_INSTANCE *instance, DB_SDA *sda, int32_t max_size,
                                      int32_t slot, const char *name, int32_t by_slot,
                                      uint8_t charset_form);
int32_t db_sda_set_define_unicode_attrs(DB_INSTANCE *instance, DB_SDA *sda, int32_t position);

// One statement without binds or defines, run once in `mode`. 0; the Oracle
// number of a failure (without `log`); -51 (with `log`, which writes the SQL
// to the error log).
int32_t db_execute_ddlsql(DB_INSTANCE *instance, const char *sql, int32_t log, int32_t mode);
// A query of one row of one unsigned 32-bit column, into *value (with
// *indicator -1 for a null when an indicator is given). 0; the failed
// prepare's status; -51 with the Oracle error recorded, its number also in
// *ora when given.
int32_t db_select_uint32(DB_INSTANCE *instance, const char *sql, uint32_t *value,
                         int16_t *indicator, int32_t *ora);

// Commit and rollback: the OCI result (0 or negative).
int32_t db_transaction_commit(DB_INSTANCE *instance);
int32_t db_transaction_rollback(DB_INSTANCE *instance);
int32_t db_commit_ddlsql(DB_INSTANCE *instance);
int32_t db_rollback_ddlsql(DB_INSTANCE *instance);
// Rollback segment of the connection's transactions.
int32_t db_transaction_set_rollback_segment(DB_INSTANCE *instance, const char *name, int32_t on);
int32_t db_transaction_reset(DB_INSTANCE *instance);
