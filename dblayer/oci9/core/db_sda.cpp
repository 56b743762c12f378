// The statement descriptor: slots, prepare, execute, fetch and release.
#include "core/db_sda.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"

namespace
{

SessionTrace *counting_trace(const DB_SDA *sda)
{
  SessionTrace *trace = sda->instance ? sda->instance->session_trace : nullptr;
  return trace && trace->level > 0 ? trace : nullptr;
}

// Grows an array of `count` entries to `wanted`, zeroing the new ones.
template <typename T> bool grow(T *&array, int32_t count, int32_t wanted)
{
  void *grown = std::realloc(array, sizeof(T) * static_cast<std::size_t>(wanted));
  if (!grown)
    return false;
  array = static_cast<T *>(grown);
  std::memset(array + count, 0, sizeof(T) * static_cast<std::size_t>(wanted - count));
  return true;
}

// Makes bind slots up to `wanted`; -12 when memory runs out.
int32_t ensure_bind_slots(DB_SDA *sda, int32_t wanted)
{
  if (wanted <= sda->binds_allocated)
    return 0;
  if (!grow(sda->binds, sda->binds_allocated, wanted))
    return -12;
  if (!grow(sda->bind_names, sda->binds_allocated, wanted))
    return -12;
  sda->binds_allocated = wanted;
  return 0;
}

int32_t ensure_define_slots(DB_SDA *sda, int32_t wanted)
{
  if (wanted <= sda->defines_allocated)
    return 0;
  if (!grow(sda->defines, sda->defines_allocated, wanted))
    return -12;
  sda->defines_allocated = wanted;
  return 0;
}

int32_t stmt_allocate(DB_SDA *sda)
{
  DB_INSTANCE *instance = sda->instance;
  if (sword r = OCIHandleAlloc(instance->env, reinterpret_cast<void **>(&sda->stmt), OCI_HTYPE_STMT,
                               0, nullptr);
      r != OCI_SUCCESS) {
    sda->stmt = nullptr;
    return r;
  }
  if (sword r = OCIHandleAlloc(instance->env, reinterpret_cast<void **>(&sda->err), OCI_HTYPE_ERROR,
                               0, nullptr);
      r != OCI_SUCCESS) {
    OCIHandleFree(sda->stmt, OCI_HTYPE_STMT);
    sda->stmt = nullptr;
    sda->err = nullptr;
    return r;
  }
  if (SessionTrace *trace = counting_trace(sda))
    ++trace->cursors_allocated;
  return 0;
}

void stmt_free(DB_SDA *sda)
{
  if (sda->stmt) {
    OCIHandleFree(sda->stmt, OCI_HTYPE_STMT);
    if (SessionTrace *trace = counting_trace(sda))
      ++trace->cursors_free;
  }
  if (sda->err)
    OCIHandleFree(sda->err, OCI_HTYPE_ERROR);
  sda->stmt = nullptr;
  sda->err = nullptr;
}

void free_returned_values(DB_RETURNED_VALUES &r)
{
  for (int32_t row = 0; row < r.rows_held; ++row) {
    if (r.indicators)
      std::free(r.indicators[row]);
    if (r.return_codes)
      std::free(r.return_codes[row]);
    if (r.lengths)
      std::free(r.lengths[row]);
    if (r.values)
      std::free(r.values[row]);
  }
  std::free(r.indicators);
  std::free(r.return_codes);
  std::free(r.lengths);
  std::free(r.values);
  r = DB_RETURNED_VALUES{};
}

// Interprets a failed or warning OCI result and keeps it as last status.
// `on_connection`: the call recorded its error on the connection's handle.
int32_t check_status(DB_SDA *sda, sword result, bool on_connection = false)
{
  sda->last_status = result;
  switch (result) {
  case OCI_NEED_DATA:
    return 99;
  case OCI_NO_DATA:
    sda->last_status = 1403;
    return 1403;
  case OCI_INVALID_HANDLE:
    return OCI_INVALID_HANDLE;
  }
  DB_ORA_ERROR error =
      on_connection ? db_oci_get_trans_error(sda->instance) : db_sda_oci_error(sda);
  int32_t code = error.code == 24345 ? 1406 : error.code;
  sda->last_status = code;
  return code;
}

int32_t checked(DB_SDA *sda, sword result)
{
  return result == OCI_SUCCESS ? 0 : check_status(sda, result);
}

bool is_success_status(int32_t status)
{
  return status == 1403 || status == 1406 || status == 24347 || status == 99;
}

} // namespace

void db_sda_init(DB_INSTANCE *instance, DB_SDA *sda)
{
  *sda = DB_SDA{};
  sda->instance = instance;
}

int32_t db_sda_allocate(DB_SDA *sda)
{
  if (sda->binds_requested > 0) {
    if (ensure_bind_slots(sda, sda->binds_requested) != 0)
      return -12;
    sda->binds_used = 0;
  }
  if (sda->defines_requested > 0 && ensure_define_slots(sda, sda->defines_requested) != 0) {
    return -12;
  }
  if (!sda->stmt)
    return stmt_allocate(sda);
  return 0;
}

int32_t db_sda_prepare_stmt(DB_SDA *sda, const char *sql)
{
  sda->last_status = 0;
  sda->rows_processed = 0;
  if (int32_t status = db_sda_allocate(sda); status != 0)
    return status;

  int32_t result = 0;
  sword r = OCIStmtPrepare(sda->stmt, sda->err, reinterpret_cast<const OraText *>(sql),
                           static_cast<ub4>(std::strlen(sql)), OCI_NTV_SYNTAX, OCI_DEFAULT);
  if (r != OCI_SUCCESS) {
    DB_INSTANCE *instance = sda->instance;
    VLS_print_vlmerr(nullptr, 0, "db_sda_prepare_stmt: Error parsing SQL statement: %s.\n", sql);
    check_status(sda, r);
    DB_ORA_ERROR error = db_sda_oci_error(sda);
    if (r == OCI_INVALID_HANDLE) {
      error.code = -2;
      std::snprintf(error.text, sizeof error.text, "db_sda_prepare_stmt::Invalid OCI handle (%d)\n",
                    -2);
    }
    VLS_print_vlmerr(nullptr, 0,
                     "db_stream_prepare_stmt::db_sda_prepare_stmt: OCIStmtPrepare Error (%d).\n",
                     error.code);
    dberr(instance, error);
    result = -51;
  }
  if (SessionTrace *trace = counting_trace(sda)) {
    ++trace->parse;
    if (trace->level == 2)
      trace->statement = sql;
  }
  return result;
}

int32_t db_sda_execute_stmt(DB_SDA *sda, int32_t iterations, int32_t mode)
{
  DB_INSTANCE *instance = sda->instance;
  sda->last_status = 0;
  if (SessionTrace *trace = instance->session_trace) {
    sda->rows_counted = 0;
    if (trace->level == 2) {
      // The row names this statement's type unless the caller named one.
      if (trace->last_statement_type == 0) {
        ub2 type = 0;
        OCIAttrGet(sda->stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, sda->err);
        trace->last_statement_type = type;
      }
      if (int32_t status = db_sql_trace_insert(instance); status != 0)
        return status;
    }
  }

  ub4 oci_mode = OCI_DEFAULT;
  switch (mode) {
  case DB_EXEC_COMMIT:
    oci_mode = OCI_COMMIT_ON_SUCCESS;
    break;
  case DB_EXEC_DESCRIBE_ONLY:
    oci_mode = OCI_DESCRIBE_ONLY;
    iterations = 0;
    break;
  case DB_EXEC_EXACT_FETCH:
    oci_mode = OCI_EXACT_FETCH;
    break;
  default:
    break;
  }

  int32_t result = 0;
  sword r = OCIStmtExecute(instance->svc, sda->stmt, sda->err, static_cast<ub4>(iterations), 0,
                           nullptr, nullptr, oci_mode);
  if (r != OCI_SUCCESS) {
    result = check_status(sda, r);
    if (!is_success_status(sda->last_status)) {
      DB_ORA_ERROR error = db_sda_oci_error(sda);
      int32_t mapped = db_execute_error_to_vlm(error.code);
      // The caller answers this code itself: nothing is logged or recorded.
      if (sda->answered_error != 0 && error.code == sda->answered_error)
        return mapped != 0 ? mapped : -51;
      if (mapped == 0) {
        mapped = -51;
        if (r == OCI_INVALID_HANDLE) {
          error.code = -2;
          std::snprintf(error.text, sizeof error.text,
                        "db_sda_execute_stmt::Invalid OCI handle (%d)\n", -2);
        } else {
          VLS_print_vlmerr(nullptr, 0, "db_sda_execute_stmt::OCIStmtExecute (%d)\n.", error.code);
        }
      }
      dberr(instance, error);
      return mapped;
    }
  }
  if (mode == DB_EXEC_COMMIT || mode == DB_EXEC_RESET)
    db_transaction_reset(instance);
  if (result == 1406)
    result = 0;

  ub2 type = 0;
  OCIAttrGet(sda->stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, sda->err);
  switch (type) {
  case OCI_STMT_SELECT:
  case OCI_STMT_UPDATE:
  case OCI_STMT_DELETE:
  case OCI_STMT_INSERT:
  case OCI_STMT_BEGIN:
  case OCI_STMT_DECLARE:
    sda->rows_processed = db_sda_get_rpc(sda);
    break;
  }
  if (SessionTrace *trace = counting_trace(sda)) {
    switch (type) {
    case OCI_STMT_SELECT:
      ++trace->selects;
      ++trace->fetch;
      if (sda->rows_processed != 0) {
        trace->rows_fetched += sda->rows_processed - sda->rows_counted;
        sda->rows_counted = sda->rows_processed;
      }
      break;
    case OCI_STMT_UPDATE:
      ++trace->updates;
      break;
    case OCI_STMT_DELETE:
      ++trace->deletes;
      break;
    case OCI_STMT_INSERT:
      ++trace->inserts;
      break;
    case OCI_STMT_BEGIN:
      ++trace->commits;
      break;
    }
    ++trace->execute;
    // At level 2 the type went with the statement's SQL trace row; kept,
    // it would name the next statement's row.
    if (trace->level != 2)
      trace->last_statement_type = type;
  }
  sda->binds_used = 0;
  if (mode != DB_EXEC_DESCRIBE_ONLY)
    sda->executed = 1;
  return result;
}

int32_t db_sda_execute_nrows(DB_SDA *sda, int32_t rows)
{
  return db_sda_execute_stmt(sda, rows, DB_EXEC_FETCH);
}

int32_t db_sda_execute_and_fetch(DB_SDA *sda, int32_t rows)
{
  return db_sda_execute_stmt(sda, rows, DB_EXEC_FETCH);
}

int32_t db_sda_fetch(DB_SDA *sda, int32_t rows)
{
  sda->last_status = 0;
  sword r = OCIStmtFetch(sda->stmt, sda->err, static_cast<ub4>(rows), OCI_FETCH_NEXT, OCI_DEFAULT);
  int32_t result = 0;
  if (r == OCI_NEED_DATA) {
    sda->last_status = 99;
    result = 99;
  } else if (r != OCI_SUCCESS) {
    result = check_status(sda, r);
    if (result != 1403 && result != 1406)
      return result;
    if (result == 1406)
      result = 0;
  }
  sda->rows_processed = db_sda_get_rpc(sda);
  if (SessionTrace *trace = sda->instance->session_trace) {
    ++trace->fetch;
    if (sda->rows_processed != 0) {
      trace->rows_fetched += sda->rows_processed - sda->rows_counted;
      sda->rows_counted = sda->rows_processed;
    }
  }
  return result;
}

int32_t db_sda_check_status(DB_SDA *sda, sword result)
{
  return check_status(sda, result);
}

int32_t db_sda_get_rpc(DB_SDA *sda)
{
  ub4 rows = 0;
  if (OCIAttrGet(sda->stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, sda->err) !=
      OCI_SUCCESS) {
    return 0;
  }
  return static_cast<int32_t>(rows);
}

void db_sda_free_stmt(DB_SDA *sda)
{
  stmt_free(sda);
  sda->last_status = 0;
  sda->rows_processed = 0;
}

void db_sda_free(DB_SDA *sda)
{
  std::free(sda->binds);
  std::free(sda->bind_names);
  std::free(sda->defines);
  stmt_free(sda);
  free_returned_values(sda->returned);
  // The trace text goes with the statement, whether or not a trace is on now.
  std::free(sda->saved_text);
  DB_INSTANCE *instance = sda->instance;
  *sda = DB_SDA{};
  sda->instance = instance;
}

int32_t db_sda_get_bind_index(DB_SDA *sda, const char *name)
{
  const std::size_t length = std::strlen(name);
  if (length >= static_cast<std::size_t>(DB_BIND_NAME_SIZE))
    return -66;
  const int32_t searched = sda->executed ? sda->binds_allocated : sda->binds_used;
  // Names of one statement mostly differ in their last character (":fid12",
  // ":fid13"): a slot whose character there is another ASCII letter or sign,
  // case aside, is passed over at once.
  const auto fold = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  const char last = length > 0 ? name[length - 1] : '\0';
  for (int32_t i = 0; i < searched; ++i) {
    const char *slot = sda->bind_names[i];
    if (length > 0 && ascii(last) && ascii(slot[length - 1]) &&
        fold(slot[length - 1]) != fold(last))
      continue;
    if (std::strlen(slot) == length && strcasecmp(slot, name) == 0)
      return i;
  }
  if (ensure_bind_slots(sda, searched + 1) != 0)
    return -12;
  std::memcpy(sda->bind_names[searched], name, length + 1);
  ++sda->binds_used;
  return searched;
}

void db_sda_reset_bind_by_name_index(DB_SDA *sda)
{
  for (int32_t i = 0; i < sda->binds_requested && i < sda->binds_allocated; ++i) {
    std::memset(sda->bind_names[i], 0, DB_BIND_NAME_SIZE);
  }
  sda->binds_used = 0;
  sda->executed = 0;
}

// Binds.

int32_t db_sda_bind_by_pos(DB_SDA *sda, int32_t position, void *value, int32_t size, uint16_t type,
                           void *indicator, uint16_t *length)
{
  if (position < 1)
    return -66;
  if (ensure_bind_slots(sda, position) != 0)
    return -12;
  return checked(sda, OCIBindByPos(sda->stmt, &sda->binds[position - 1], sda->err,
                                   static_cast<ub4>(position), value, size, type, indicator, length,
                                   nullptr, 0, nullptr, OCI_DEFAULT));
}

namespace
{

// The bind slot of a name, or a negative status.
int32_t slot_of(DB_SDA *sda, const char *name)
{
  return db_sda_get_bind_index(sda, name);
}

sword bind_name(DB_SDA *sda, int32_t slot, const char *name, void *value, int32_t size,
                uint16_t type, void *indicator, uint16_t *length, uint16_t *return_codes,
                uint32_t max_array, uint32_t *current, ub4 mode)
{
  return OCIBindByName(sda->stmt, &sda->binds[slot], sda->err,
                       reinterpret_cast<const OraText *>(name), static_cast<sb4>(std::strlen(name)),
                       value, size, type, indicator, length, return_codes, max_array, current,
                       mode);
}

} // namespace

int32_t db_sda_bind_by_name(DB_SDA *sda, const char *name, void *value, int32_t size, uint16_t type,
                            void *indicator, uint16_t *length)
{
  int32_t slot = slot_of(sda, name);
  if (slot < 0)
    return slot;
  return checked(sda, bind_name(sda, slot, name, value, size, type, indicator, length, nullptr, 0,
                                nullptr, OCI_DEFAULT));
}

int32_t db_sda_bind_array_by_name(DB_SDA *sda, const char *name, void *value, int32_t size,
                                  uint16_t type, int16_t *indicators, uint16_t *lengths,
                                  uint32_t max_array_length, uint32_t *current_count,
                                  uint32_t value_skip, uint16_t *return_codes)
{
  int32_t slot = slot_of(sda, name);
  if (slot < 0)
    return slot;
  if (int32_t status =
          checked(sda, bind_name(sda, slot, name, value, size, type, indicators, lengths,
                                 return_codes, max_array_length, current_count, OCI_DEFAULT));
      status != 0) {
    return status;
  }
  if (value_skip == 0 || max_array_length == 0 || current_count == nullptr)
    return 0;
  return checked(sda, OCIBindArrayOfStruct(sda->binds[slot], sda->err, value_skip,
                                           indicators ? 2 : 0, lengths ? 2 : 0, 0));
}

int32_t db_sda_bind_object_by_name(DB_SDA *sda, const char *name, OCIType *type, void **object,
                                   uint16_t external_type, void **indicator_struct)
{
  int32_t slot = slot_of(sda, name);
  if (slot < 0)
    return slot;
  if (int32_t status = checked(sda, bind_name(sda, slot, name, nullptr, 0, external_type, nullptr,
                                              nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
      status != 0) {
    return status;
  }
  sword r = OCIBindObject(sda->binds[slot], sda->instance->err, type, object, nullptr,
                          indicator_struct, nullptr);
  return r == OCI_SUCCESS ? 0 : check_status(sda, r, true);
}

int32_t db_sda_bind_at_execute(DB_SDA *sda, const char *name, int32_t max_size, uint16_t type,
                               int32_t, int32_t with_callbacks, OCICallbackInBind input,
                               OCICallbackOutBind output)
{
  int32_t slot = slot_of(sda, name);
  if (slot < 0)
    return slot;
  if (int32_t status = checked(sda, bind_name(sda, slot, name, nullptr, max_size, type, nullptr,
                                              nullptr, nullptr, 0, nullptr, OCI_DATA_AT_EXEC));
      status != 0) {
    return status;
  }
  if (!with_callbacks)
    return 0;
  return checked(sda, OCIBindDynamic(sda->binds[slot], sda->err, &sda->returned, input,
                                     &sda->returned, output));
}

// Defines.

int32_t db_sda_define_by_pos(DB_SDA *sda, int32_t position, void *buffer, int32_t size,
                             uint16_t type, void *indicator, uint16_t *length,
                             uint16_t *return_code)
{
  if (position < 1 || position > sda->defines_requested) {
    VLS_print_vlmerr(nullptr, 0, "db_sda_define_by_pos Error: ndfn_cols = %d, pos = %d\n\n",
                     sda->defines_requested, position);
    return -51;
  }
  if (ensure_define_slots(sda, position) != 0)
    return -12;
  ub4 mode = OCI_DEFAULT;
  if (size == 0 && (type == SQLT_LNG || type == SQLT_LBI)) {
    size = 2147483647;
    mode = OCI_DYNAMIC_FETCH;
  }
  return checked(sda, OCIDefineByPos(sda->stmt, &sda->defines[position - 1], sda->err,
                                     static_cast<ub4>(position), buffer, size, type, indicator,
                                     length, return_code, mode));
}

int32_t db_sda_define_array_by_pos(DB_SDA *sda, int32_t position, void *buffer, int32_t size,
                                   uint16_t type, int16_t *indicators, uint16_t *lengths,
                                   uint32_t value_skip, uint16_t *return_codes)
{
  if (position < 1)
    return -66;
  if (ensure_define_slots(sda, position) != 0)
    return -12;
  ub4 mode = OCI_DEFAULT;
  if (size == 0 && type == SQLT_LBI) {
    size = 2147483647;
    mode = OCI_DYNAMIC_FETCH;
  }
  OCIDefine **slot = &sda->defines[position - 1];
  if (int32_t status =
          checked(sda, OCIDefineByPos(sda->stmt, slot, sda->err, static_cast<ub4>(position), buffer,
                                      size, type, indicators, lengths, return_codes, mode));
      status != 0) {
    return status;
  }
  return checked(sda, OCIDefineArrayOfStruct(*slot, sda->err, value_skip, indicators ? 2 : 0,
                                             lengths ? 2 : 0, return_codes ? 2 : 0));
}

int32_t db_sda_define_object_by_pos(DB_SDA *sda, int32_t position, OCIType *type, void **object,
                                    uint16_t external_type, void **indicator_struct)
{
  if (position < 1)
    return -66;
  if (ensure_define_slots(sda, position) != 0)
    return -12;
  OCIDefine **slot = &sda->defines[position - 1];
  if (int32_t status = checked(
          sda, OCIDefineByPos(sda->stmt, slot, sda->err, static_cast<ub4>(position), nullptr, 0,
                              external_type, nullptr, nullptr, nullptr, OCI_DEFAULT));
      status != 0) {
    return status;
  }
  return checked(
      sda, OCIDefineObject(*slot, sda->err, type, object, nullptr, indicator_struct, nullptr));
}

// Piecewise transfer.

namespace
{

int32_t hand_piece(DB_SDA *sda, void *buffer, uint32_t length, void *indicator,
                   uint32_t *length_out, uint16_t *return_code, bool last)
{
  void *handle = nullptr;
  ub4 handle_type = 0, iteration = 0, index = 0;
  ub1 direction = 0, piece = 0;
  sword r = OCIStmtGetPieceInfo(sda->stmt, sda->err, &handle, &handle_type, &direction, &iteration,
                                &index, &piece);
  if (r == OCI_SUCCESS) {
    *length_out = length;
    r = OCIStmtSetPieceInfo(handle, handle_type, sda->err, buffer, length_out,
                            last ? static_cast<ub1>(OCI_LAST_PIECE) : piece, indicator,
                            return_code);
  }
  if (r != OCI_SUCCESS)
    check_status(sda, r);
  return r;
}

} // namespace

int32_t db_sda_set_piecewise_info(DB_SDA *sda, void *buffer, uint32_t length, void *indicator,
                                  uint32_t *length_out, uint16_t *return_code)
{
  return hand_piece(sda, buffer, length, indicator, length_out, return_code, false);
}

int32_t db_sda_set_piecewise_last_segment(DB_SDA *sda, void *buffer, uint32_t length,
                                          void *indicator, uint32_t *length_out,
                                          uint16_t *return_code)
{
  return hand_piece(sda, buffer, length, indicator, length_out, return_code, true);
}

int32_t db_sda_set_piecewise_info_for_insert(DB_SDA *sda, int32_t position, void *buffer,
                                             uint32_t *length, void *indicator,
                                             uint16_t *return_code, uint8_t piece)
{
  if (position < 1 || position > sda->binds_allocated)
    return -66;
  sword r = OCIStmtSetPieceInfo(sda->binds[position - 1], OCI_HTYPE_BIND, sda->err, buffer, length,
                                piece, indicator, return_code);
  if (r != OCI_SUCCESS)
    check_status(sda, r);
  return r;
}

// National character attributes.

int32_t db_get_unicode_env(DB_INSTANCE *instance)
{
  instance->utf16_id = DB_UTF16_CHARSET_ID;
  return 0;
}

int32_t db_sda_set_bind_unicode_attrs(DB_INSTANCE *instance, DB_SDA *sda, int32_t max_size,
                                      int32_t slot, const char *name, int32_t by_slot,
                                      uint8_t charset_form)
{
  if (!by_slot)
    slot = slot_of(sda, name);
  if (slot < 0 || slot >= sda->binds_allocated || !sda->binds[slot])
    return -66;
  OCIBind *bind = sda->binds[slot];
  ub1 form = charset_form;
  ub2 id = static_cast<ub2>(instance->utf16_id);
  sb4 size = max_size;
  if (int32_t s =
          checked(sda, OCIAttrSet(bind, OCI_HTYPE_BIND, &form, 0, OCI_ATTR_CHARSET_FORM, sda->err));
      s != 0) {
    return s;
  }
  if (int32_t s =
          checked(sda, OCIAttrSet(bind, OCI_HTYPE_BIND, &id, 0, OCI_ATTR_CHARSET_ID, sda->err));
      s != 0) {
    return s;
  }
  return checked(sda, OCIAttrSet(bind, OCI_HTYPE_BIND, &size, 0, OCI_ATTR_MAXDATA_SIZE, sda->err));
}

int32_t db_sda_set_define_unicode_attrs(DB_INSTANCE *instance, DB_SDA *sda, int32_t position)
{
  if (position < 1 || position > sda->defines_allocated || !sda->defines[position - 1])
    return -66;
  OCIDefine *define = sda->defines[position - 1];
  ub1 form = SQLCS_NCHAR;
  ub2 id = static_cast<ub2>(instance->utf16_id);
  if (int32_t s = checked(
          sda, OCIAttrSet(define, OCI_HTYPE_DEFINE, &form, 0, OCI_ATTR_CHARSET_FORM, sda->err));
      s != 0) {
    return s;
  }
  return checked(sda, OCIAttrSet(define, OCI_HTYPE_DEFINE, &id, 0, OCI_ATTR_CHARSET_ID, sda->err));
}
