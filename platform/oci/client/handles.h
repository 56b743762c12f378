// The records behind the OCI handles.
#pragma once

#include <libpq-fe.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/column_describe.h"
#include "client/connect_target.h"
#include "client/connection.h"
#include "client/host_buffer.h"
#include "client/ora_error.h"
#include "client/pg_result.h"
#include "oci.h"
#include "sql/translate.h"

namespace vlmoci {

// Every handle starts with this header; calls check it before use.
struct HandleHeader {
  static constexpr uint32_t kAlive = 0x4F434948;  // "OCIH"
  uint32_t magic = kAlive;
  ub4 type;
  explicit HandleHeader(ub4 handle_type) : type(handle_type) {}
};

// Checks that a pointer is a live handle of the given type.
template <typename Handle>
Handle* checked(const void* pointer, ub4 type) {
  auto* handle = static_cast<Handle*>(const_cast<void*>(pointer));
  if (!handle || handle->header.magic != HandleHeader::kAlive || handle->header.type != type) {
    return nullptr;
  }
  return handle;
}

// Handle types of records that are no OCI handles.
constexpr ub4 kTypeDescriptor = 0x10001;  // OCIType
constexpr ub4 kTypeReference = 0x10002;   // OCIRef

class ObjectCache;
struct ObjectType;

}  // namespace vlmoci

struct OCIEnv {
  vlmoci::HandleHeader header{OCI_HTYPE_ENV};
  ub4 mode = OCI_DEFAULT;
  std::shared_ptr<vlmoci::ObjectCache> objects;  // made on first use
};

struct OCIError {
  vlmoci::HandleHeader header{OCI_HTYPE_ERROR};
  OCIEnv* env = nullptr;
  vlmoci::OraError last;
};

struct OCIServer {
  vlmoci::HandleHeader header{OCI_HTYPE_SERVER};
  OCIEnv* env = nullptr;
  bool attached = false;
  vlmoci::ConnectTarget target;
  std::shared_ptr<vlmoci::Connection> connection;  // made by the session begin
};

struct OCISession {
  vlmoci::HandleHeader header{OCI_HTYPE_SESSION};
  OCIEnv* env = nullptr;
  std::string user;
  std::string password;  // wiped as soon as the session has begun
  OCIServer* server = nullptr;  // while the session is active
  ~OCISession();
};

struct OCISvcCtx {
  vlmoci::HandleHeader header{OCI_HTYPE_SVCCTX};
  OCIEnv* env = nullptr;
  OCIServer* server = nullptr;
  OCISession* session = nullptr;
};

struct OCIBind {
  vlmoci::HandleHeader header{OCI_HTYPE_BIND};
  std::string name;  // upper case, no colon; "1" for ":1"
  vlmoci::HostBuffer buffer;
  sb4 max_data_size = 0;
  // A PL/SQL index-by table: up to max_elements values, *current_elements
  // of them sent and, after the execute, received.
  ub4 max_elements = 0;
  ub4* current_elements = nullptr;
  // OCI_DATA_AT_EXEC: the value comes in pieces while the execute waits.
  bool at_exec = false;
  bool started = false;   // a piece was given
  bool complete = false;  // the last piece was given
  bool null = false;
  std::string pieces;
  // OCIBindDynamic: the value comes from, and returned values go to, the
  // caller's callbacks.
  OCICallbackInBind in_callback = nullptr;
  void* in_context = nullptr;
  OCICallbackOutBind out_callback = nullptr;
  void* out_context = nullptr;
};

struct OCIDefine {
  vlmoci::HandleHeader header{OCI_HTYPE_DEFINE};
  vlmoci::HostBuffer buffer;
  OCIStmt* statement = nullptr;
  bool dynamic = false;  // OCI_DYNAMIC_FETCH: the value comes in pieces
};

namespace vlmoci {

// A value of a dynamic define being handed out in pieces: the fetch stops
// at it (OCI_NEED_DATA) until the caller names a buffer for the next piece.
struct PendingPiece {
  bool active = false;
  size_t define = 0;  // define index (position - 1)
  ub4 rows = 0;       // rows the interrupted fetch asked for
  ub4 count = 0;      // rows it had stored before this one
  bool truncated = false;
  std::string bytes;  // the whole value
  size_t offset = 0;  // bytes handed out so far
  bool buffer_set = false;
  void* buffer = nullptr;
  ub4* length = nullptr;  // in: room; out: bytes of the piece
  void* indicator = nullptr;
  ub2* return_code = nullptr;
  ub1 piece = OCI_ONE_PIECE;
};

// A server-side prepared INSERT of many VALUES rows, made for an array
// execution of a statement.
struct RowsStatement {
  std::weak_ptr<Connection> on;
  std::string name;
  ub4 rows = 0;
  std::vector<Oid> types;  // of one row
  uint64_t schema_generation = 0;
};

// Keeps the error on the error handle and answers OCI_ERROR.
inline sword fail(OCIError* error, OraError e) {
  error->last = std::move(e);
  return OCI_ERROR;
}

}  // namespace vlmoci

// A describe result: one column, or a table with its column list.
struct OCIParam {
  vlmoci::HandleHeader header{OCI_DTYPE_PARAM};
  ub1 kind = OCI_PTYPE_COL;  // OCI_PTYPE_COL, _TABLE, _VIEW, _LIST or _TYPE
  const vlmoci::ObjectType* object_type = nullptr;  // for a type
  vlmoci::ColumnDescription column;              // for a column
  std::vector<std::unique_ptr<OCIParam>> items;  // for a table: its list; for a list: columns
};

struct OCIDescribe {
  vlmoci::HandleHeader header{OCI_HTYPE_DESCRIBE};
  OCIEnv* env = nullptr;
  std::unique_ptr<OCIParam> object;
};

struct OCIStmt {
  vlmoci::HandleHeader header{OCI_HTYPE_STMT};
  OCIEnv* env = nullptr;

  // Prepared text and its translation.
  std::string oracle_sql;
  std::shared_ptr<const vlmoci::sql::TranslationResult> translation;

  std::vector<std::unique_ptr<OCIBind>> binds;
  // Every placeholder name of the text with its bind, null while unbound;
  // made on the first bind by name after a new text.
  std::unordered_map<std::string, OCIBind*> binds_by_name;
  std::vector<std::unique_ptr<OCIDefine>> defines;  // by position - 1
  // The binds of the translation's parameters and RETURNING outputs in
  // their order, looked up by name once after a prepare or a new bind.
  std::vector<OCIBind*> parameter_binds;
  std::vector<OCIBind*> returning_binds;
  bool binds_resolved = false;

  // Server side of the statement.
  std::weak_ptr<vlmoci::Connection> prepared_on;  // where `server_name` exists
  std::string server_name;
  std::vector<Oid> server_parameter_types;
  uint64_t server_schema_generation = 0;
  ub4 executions = 0;
  // How a query's rows compared with its first fetch. One whose last execute
  // had fewer rows runs from a prepared SELECT of at most that many rows
  // (planned once), not as a declared cursor; one whose rows ever passed its
  // first fetch stays a cursor, so that no execute of it runs twice.
  enum class FirstFetch { Unknown, Fits, Outgrown };
  FirstFetch first_fetch = FirstFetch::Unknown;
  // What the text `server_name` holds: the cursor's declaration, the
  // query's first `server_whole_rows` rows, or the statement itself.
  bool server_cursor = false;
  ub4 server_whole_rows = 0;
  std::vector<vlmoci::RowsStatement> rows_statements;  // most recently used last
  // The rows of the next execute come in binary form when the last one's
  // columns allowed it, on the same connection and before any DDL.
  std::weak_ptr<vlmoci::Connection> binary_rows_on;
  uint64_t binary_rows_generation = 0;

  // Last execute. A query's rows stay in a server-side cursor (named once
  // per statement) and come over in chunks as fetches ask for them.
  std::weak_ptr<vlmoci::Connection> executed_on;
  std::string cursor_name;
  std::weak_ptr<vlmoci::Connection> cursor_on;  // where the cursor is declared and open
  bool cursor_done = false;  // the cursor has no rows beyond `result`
  // The current chunk of a query, or a describe-only description; LOB
  // locators that point into the chunk share it.
  std::shared_ptr<PGresult> result;
  int next_row = 0;          // next row of `result` to hand out
  std::vector<int> fields;   // the columns of `result` the caller sees, without hidden row ids
  ub4 row_count = 0;
  bool fetchable = false;  // executed query with rows left to fetch
  std::vector<std::unique_ptr<OCIParam>> select_list;  // made on first OCIParamGet
  vlmoci::PendingPiece piece;

  ~OCIStmt();
};
