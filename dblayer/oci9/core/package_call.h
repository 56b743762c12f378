// The convention by which the layer calls a procedure of a server package:
// an anonymous block "BEGIN /* Velmor plsql */ ..." that sets :sql_code to
// vlm.vlm_util.VL_SUCCESS, and on any exception :sql_code to SQLCODE and
// :error_string to SQLERRM. A code strictly between -20999 and -20000 is a
// product status the package raised (the code plus 20000); any other
// non-zero code is -51 with the code as the extended error.
//
// One-shot calls use db_package_call. A call kept in a held cursor binds
// its inputs and db_package_bind_outputs into the slot's buffer once, then
// runs db_package_execute on each use; db_package_call_held does that for
// calls whose inputs are a few integers and characters.
#pragma once

#include <stdint.h>

#include "core/cache/cursor_cache.h"
#include "core/db_sda.h"

constexpr int32_t DB_PACKAGE_ERROR_SIZE = 512;

// The two outputs every block binds last.
struct DB_PACKAGE_OUTPUTS {
  int32_t sql_code;
  char error_string[DB_PACKAGE_ERROR_SIZE];
  uint16_t error_length;
};

// One input placeholder of a block.
struct DB_PACKAGE_BIND {
  const char *name; // ":vlm_id"
  void *value;      // writable: a block may hand any bound value back
  int32_t size;
  uint16_t type;    // SQLT_INT, SQLT_CHR, ...
  uint16_t *length; // returned length, or null
  void *indicator;  // or null
};

// An integer input; a text input of the text's length (one byte for an
// empty text, which the indicator then sends as NULL).
DB_PACKAGE_BIND db_package_integer(const char *name, void *value, int16_t *indicator = nullptr);
DB_PACKAGE_BIND db_package_text(const char *name, char *value, int16_t *indicator = nullptr);

// Binds ":sql_code" and ":error_string" to outputs; the statement layer's
// status.
int32_t db_package_bind_outputs(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs);
// Clears the outputs, executes the prepared block once inside the current
// transaction and maps the outcome: 0; -51 with the Oracle error recorded
// when the block itself failed; else the status of the package's code,
// recorded with `message` and the package's text. The statement stays.
int32_t db_package_execute(DB_SDA *sda, DB_PACKAGE_OUTPUTS *outputs, const char *message);
// Prepares block on the initialised statement and binds the `count`
// inputs in order, then the outputs. The preparation's own status; a
// failed bind -51 (recorded), and with a `bind_log` name the line
// "<bind_log>: Error in binding <name>" in the connection's error log.
int32_t db_package_prepare(DB_SDA *sda, const char *block, const DB_PACKAGE_BIND *inputs,
                           int32_t count, DB_PACKAGE_OUTPUTS *outputs,
                           const char *bind_log = nullptr);
// db_package_prepare on a statement of its own, then db_package_execute;
// the statement is freed.
int32_t db_package_call(DB_INSTANCE *instance, const char *block, const DB_PACKAGE_BIND *inputs,
                        int32_t count, const char *message, const char *bind_log = nullptr);

// A call kept in a held cursor whose inputs are integers, then one-character
// texts, each bound by name in that order.
struct DB_HELD_CALL {
  int32_t slot; // of CursorCache::held
  const char *block;
  const char *const *integer_names;
  int32_t integer_count; // up to 4
  const char *const *character_names;
  int32_t character_count; // up to 2
  // Statement type the session trace records at level 2; 0: the call is
  // neither traced nor counted in the slot's hits.
  int32_t trace_type;
  const char *message;
};

// The slot's bind buffer.
struct DB_HELD_CALL_BUFFER {
  int32_t integers[4];
  char characters[2];
  DB_PACKAGE_OUTPUTS outputs;
};

// Runs a held call with the given inputs: the slot's statement is prepared
// and bound on its first use (a failed bind closes it again: -51 recorded),
// then executed as db_package_execute does. After a clean call the budget
// check runs; after a failed execution or a package error the statement
// stays prepared for the next call.
int32_t db_package_call_held(DB_INSTANCE *instance, const DB_HELD_CALL &call,
                             const int32_t *integers, const char *characters);
// The same with a held cursor kept outside the cursor cache (call.slot is
// not read).
int32_t db_package_call_held(DB_INSTANCE *instance, HeldCursor *slot, const DB_HELD_CALL &call,
                             const int32_t *integers, const char *characters);
// The status of a package's :sql_code: 0, the product status of -20001 to
// -20998, else -51. A non-zero code fills the connection's error record:
// err_msg1 the message, err_msg2 the package's text (kept as it was when
// that text is empty), ext_error the code for -51 and 0 otherwise.
int32_t db_package_status(DB_INSTANCE *instance, int32_t sql_code, const char *error_string,
                          uint16_t error_length, const char *message);
