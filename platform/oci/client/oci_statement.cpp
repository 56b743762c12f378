// Prepare, execute, fetch, binds, defines and describes.
#include <cstring>

#include "client/handles.h"
#include "client/object_types.h"
#include "client/oracle_names.h"
#include "client/pg_result.h"
#include "client/statement.h"

using vlmoci::checked;
using vlmoci::fail;
using vlmoci::ora_error;

namespace {

bool supported_type(ub2 type) {
  switch (type) {
    case SQLT_CHR: case SQLT_NUM: case SQLT_INT: case SQLT_FLT: case SQLT_STR: case SQLT_VNU:
    case SQLT_LNG: case SQLT_VCS: case SQLT_RID: case SQLT_DAT: case SQLT_BIN: case SQLT_LBI:
    case SQLT_UIN: case SQLT_AFC: case SQLT_ODT: case SQLT_NTY:
      return true;
  }
  return false;
}

void set_buffer(vlmoci::HostBuffer& b, void* value, sb4 size, ub2 type, void* indicators,
                ub2* lengths, ub2* return_codes) {
  b = vlmoci::HostBuffer{};
  b.value = value;
  b.value_size = size;
  b.type = type;
  b.indicators = indicators;
  b.lengths = lengths;
  b.return_codes = return_codes;
  b.value_skip = static_cast<ub4>(size > 0 ? size : 0);
}

sword bind(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, OCIBind* (*find)(OCIStmt&, const void*, vlmoci::OraError&),
           const void* key, void* valuep, sb4 value_sz, ub2 dty, void* indp, ub2* alenp,
           ub2* rcodep, ub4 max_elements, ub4* current_elements, ub4 mode) {
  auto* stmt = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!stmt || !error || !bindpp) return OCI_INVALID_HANDLE;
  if (mode != OCI_DEFAULT && mode != OCI_DATA_AT_EXEC) return fail(error, ora_error(3001));
  if (!supported_type(dty) && dty != SQLT_BLOB && dty != SQLT_CLOB) return fail(error, ora_error(3115));
  vlmoci::OraError failure;
  OCIBind* b = find(*stmt, key, failure);
  if (!b) return fail(error, failure);
  set_buffer(b->buffer, valuep, value_sz, dty, indp, alenp, rcodep);
  b->at_exec = mode == OCI_DATA_AT_EXEC;
  b->in_callback = nullptr;
  b->out_callback = nullptr;
  b->max_elements = max_elements;
  b->current_elements = max_elements > 0 ? current_elements : nullptr;
  vlmoci::clear_pieces(*b);
  *bindpp = b;
  return OCI_SUCCESS;
}

// Builds the table description of OCIDescribeAny.
sword describe_table(vlmoci::Connection& c, OCIDescribe& d, OCIError* error, std::string_view name) {
  std::string schema, table(name);
  if (auto dot = name.find('.'); dot != std::string_view::npos) {
    schema = vlmoci::postgres_name(name.substr(0, dot));
    table = name.substr(dot + 1);
  }
  table = vlmoci::postgres_name(table);
  const char* values[] = {schema.c_str(), table.c_str()};
  vlmoci::Result result(PQexecParams(
      c.pg(),
      "SELECT c.relkind, a.attname, a.atttypid, a.atttypmod, a.attnum, c.oid "
      "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
      "AND a.attname <> 'rowid' "
      "WHERE c.relname = $2 AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
      "AND (n.nspname = $1 OR ($1 = '' AND pg_table_is_visible(c.oid))) ORDER BY a.attnum",
      2, nullptr, values, nullptr, nullptr, 0));
  if (c.lost()) return fail(error, c.lost_error());
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) return fail(error, ora_error(4043, name));
  const int rows = PQntuples(result.get());
  if (rows == 0) return fail(error, ora_error(4043, name));

  auto object = std::make_unique<OCIParam>();
  const char kind = *PQgetvalue(result.get(), 0, 0);
  object->kind = kind == 'v' || kind == 'm' ? OCI_PTYPE_VIEW : OCI_PTYPE_TABLE;
  auto list = std::make_unique<OCIParam>();
  list->kind = OCI_PTYPE_LIST;
  for (int row = 0; row < rows; ++row) {
    Oid relation = static_cast<Oid>(std::stoul(PQgetvalue(result.get(), row, 5)));
    int attribute = std::stoi(PQgetvalue(result.get(), row, 4));
    const vlmoci::TableColumn* column = c.table_column(relation, attribute);
    vlmoci::TableColumn plain;
    auto item = std::make_unique<OCIParam>();
    item->column = vlmoci::describe_column(
        PQgetvalue(result.get(), row, 1), static_cast<Oid>(std::stoul(PQgetvalue(result.get(), row, 2))),
        std::stoi(PQgetvalue(result.get(), row, 3)), column ? column : &plain);
    list->items.push_back(std::move(item));
  }
  object->items.push_back(std::move(list));
  d.object = std::move(object);
  return OCI_SUCCESS;
}

}  // namespace

extern "C" {

sword OCIStmtPrepare(OCIStmt* stmtp, OCIError* errhp, const OraText* stmt, ub4 stmt_len, ub4,
                     ub4) {
  auto* statement = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!statement || !error || !stmt) return OCI_INVALID_HANDLE;
  std::string_view text(reinterpret_cast<const char*>(stmt), stmt_len);
  if (auto e = vlmoci::prepare_statement(*statement, text); !e.ok()) return fail(error, e);
  return OCI_SUCCESS;
}

sword OCIStmtExecute(OCISvcCtx* svchp, OCIStmt* stmtp, OCIError* errhp, ub4 iters, ub4 rowoff,
                     const OCISnapshot*, OCISnapshot*, ub4 mode) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* statement = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!svc || !statement || !error) return OCI_INVALID_HANDLE;
  if (rowoff != 0) return fail(error, ora_error(3001));
  vlmoci::Connection* connection = vlmoci::connection_of(svc, error);
  if (!connection) return OCI_ERROR;
  statement->executed_on = connection->shared_from_this();
  error->last = {};
  return vlmoci::execute_statement(*connection, *statement, *error, iters, mode);
}

sword OCIStmtFetch(OCIStmt* stmtp, OCIError* errhp, ub4 nrows, ub2 orientation, ub4) {
  auto* statement = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!statement || !error) return OCI_INVALID_HANDLE;
  if (orientation != OCI_FETCH_NEXT && orientation != OCI_DEFAULT) {
    return fail(error, ora_error(3001));
  }
  error->last = {};
  return vlmoci::fetch_rows(*statement, *error, nrows);
}

sword OCIBindByName(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, const OraText* placeholder,
                    sb4 placeh_len, void* valuep, sb4 value_sz, ub2 dty, void* indp, ub2* alenp,
                    ub2* rcodep, ub4 maxarr_len, ub4* curelep, ub4 mode) {
  if (!placeholder) return OCI_INVALID_HANDLE;
  std::string_view name(reinterpret_cast<const char*>(placeholder),
                        placeh_len >= 0 ? static_cast<size_t>(placeh_len)
                                        : std::strlen(reinterpret_cast<const char*>(placeholder)));
  return ::bind(
      stmtp, bindpp, errhp,
      [](OCIStmt& s, const void* key, vlmoci::OraError& e) {
        return vlmoci::bind_by_name(s, *static_cast<const std::string_view*>(key), e);
      },
      &name, valuep, value_sz, dty, indp, alenp, rcodep, maxarr_len, curelep, mode);
}

sword OCIBindByPos(OCIStmt* stmtp, OCIBind** bindpp, OCIError* errhp, ub4 position, void* valuep,
                   sb4 value_sz, ub2 dty, void* indp, ub2* alenp, ub2* rcodep, ub4 maxarr_len,
                   ub4* curelep, ub4 mode) {
  return ::bind(
      stmtp, bindpp, errhp,
      [](OCIStmt& s, const void* key, vlmoci::OraError& e) {
        return vlmoci::bind_by_position(s, *static_cast<const ub4*>(key), e);
      },
      &position, valuep, value_sz, dty, indp, alenp, rcodep, maxarr_len, curelep, mode);
}

sword OCIBindArrayOfStruct(OCIBind* bindp, OCIError* errhp, ub4 pvskip, ub4 indskip, ub4 alskip,
                           ub4 rcskip) {
  auto* b = checked<OCIBind>(bindp, OCI_HTYPE_BIND);
  if (!b || !checked<OCIError>(errhp, OCI_HTYPE_ERROR)) return OCI_INVALID_HANDLE;
  b->buffer.value_skip = pvskip;
  b->buffer.indicator_skip = indskip;
  b->buffer.length_skip = alskip;
  b->buffer.return_code_skip = rcskip;
  return OCI_SUCCESS;
}

sword OCIDefineByPos(OCIStmt* stmtp, OCIDefine** defnpp, OCIError* errhp, ub4 position,
                     void* valuep, sb4 value_sz, ub2 dty, void* indp, ub2* rlenp, ub2* rcodep,
                     ub4 mode) {
  auto* statement = checked<OCIStmt>(stmtp, OCI_HTYPE_STMT);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!statement || !error || !defnpp) return OCI_INVALID_HANDLE;
  if (mode != OCI_DEFAULT && mode != OCI_DYNAMIC_FETCH) return fail(error, ora_error(3001));
  if (position == 0) return fail(error, ora_error(1007));
  if (!supported_type(dty) && dty != SQLT_BLOB && dty != SQLT_CLOB) return fail(error, ora_error(3115));
  const bool dynamic = mode == OCI_DYNAMIC_FETCH;
  if (dynamic && dty != SQLT_LBI && dty != SQLT_LNG && dty != SQLT_BIN && dty != SQLT_CHR) {
    return fail(error, ora_error(3115));
  }
  if (statement->defines.size() < position) statement->defines.resize(position);
  auto& slot = statement->defines[position - 1];
  if (!slot) slot = std::make_unique<OCIDefine>();
  set_buffer(slot->buffer, valuep, value_sz, dty, indp, rlenp, rcodep);
  slot->statement = statement;
  slot->dynamic = dynamic;
  *defnpp = slot.get();
  return OCI_SUCCESS;
}

sword OCIDefineArrayOfStruct(OCIDefine* defnp, OCIError* errhp, ub4 pvskip, ub4 indskip,
                             ub4 rlskip, ub4 rcskip) {
  auto* d = checked<OCIDefine>(defnp, OCI_HTYPE_DEFINE);
  if (!d || !checked<OCIError>(errhp, OCI_HTYPE_ERROR)) return OCI_INVALID_HANDLE;
  d->buffer.value_skip = pvskip;
  d->buffer.indicator_skip = indskip;
  d->buffer.length_skip = rlskip;
  d->buffer.return_code_skip = rcskip;
  return OCI_SUCCESS;
}

sword OCIParamGet(const void* hndlp, ub4 htype, OCIError* errhp, void** parmdpp, ub4 pos) {
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  if (!error || !parmdpp) return OCI_INVALID_HANDLE;
  if (htype == OCI_HTYPE_STMT) {
    auto* statement = checked<OCIStmt>(hndlp, htype);
    if (!statement) return OCI_INVALID_HANDLE;
    if (!statement->result) return fail(error, ora_error(24338));
    auto connection = statement->executed_on.lock();
    OCIParam* item = vlmoci::select_list_item(connection.get(), *statement, pos);
    if (!item) return fail(error, ora_error(24334));
    *parmdpp = item;
    return OCI_SUCCESS;
  }
  if (htype == OCI_DTYPE_PARAM) {
    auto* list = checked<OCIParam>(hndlp, htype);
    if (!list) return OCI_INVALID_HANDLE;
    if (list->kind != OCI_PTYPE_LIST || pos < 1 || pos > list->items.size()) {
      return fail(error, ora_error(24334));
    }
    *parmdpp = list->items[pos - 1].get();
    return OCI_SUCCESS;
  }
  return OCI_INVALID_HANDLE;
}

sword OCIDescribeAny(OCISvcCtx* svchp, OCIError* errhp, void* objptr, ub4 objnm_len,
                     ub1 objptr_typ, ub1, ub1 objtyp, OCIDescribe* dschp) {
  auto* svc = checked<OCISvcCtx>(svchp, OCI_HTYPE_SVCCTX);
  auto* error = checked<OCIError>(errhp, OCI_HTYPE_ERROR);
  auto* describe = checked<OCIDescribe>(dschp, OCI_HTYPE_DESCRIBE);
  if (!svc || !error || !describe || !objptr) return OCI_INVALID_HANDLE;
  if (objptr_typ != OCI_OTYPE_NAME ||
      (objtyp != OCI_PTYPE_TABLE && objtyp != OCI_PTYPE_VIEW && objtyp != OCI_PTYPE_TYPE)) {
    return fail(error, ora_error(3001));
  }
  vlmoci::Connection* connection = vlmoci::connection_of(svc, error);
  if (!connection) return OCI_ERROR;
  if (connection->lost()) return fail(error, connection->lost_error());
  describe->object.reset();
  std::string_view name(static_cast<const char*>(objptr), objnm_len);
  if (objtyp == OCI_PTYPE_TYPE) {
    const vlmoci::ObjectType* type = vlmoci::find_object_type(name);
    if (!type) return fail(error, ora_error(4043, name));
    describe->object = std::make_unique<OCIParam>();
    describe->object->kind = OCI_PTYPE_TYPE;
    describe->object->object_type = type;
    return OCI_SUCCESS;
  }
  return describe_table(*connection, *describe, error, name);
}

}  // extern "C"
