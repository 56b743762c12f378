// vlmdblocks-bench: 10,000 add/delete pairs of a state lock through
// DBS_state_lock_add and DBS_state_lock_delete (held cursors) against the
// same two blocks prepared once and executed straight through OCI on the
// same session, in alternating rounds; prints both times and their ratio.
//
// Runs as the administrator VLM (which may act for any connection id),
// whose password it reads from standard input; connects through the libpq
// environment (eval "$(scripts/pg-cluster env)"). The table VLM.state_locks
// is made when missing; the rows of the benchmark's connection id are
// deleted before and after.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench_login.h"
#include "core/instance.h"
#include "runtime/shared/shared_tables.h"
#include "vlm_dbinstance.h"
#include "vlm_dblocks.h"

namespace
{

constexpr int kPairs = 10000;
constexpr int kRounds = 4;
constexpr int32_t kConnectionId = 2000000001; // no worker takes ids this high soon
constexpr int32_t kState = 42;

using bench::Clock;
using bench::fail;
using bench::seconds_since;

const char *const kAddBlock =
    "DECLARE state_lock  vlm.lock_util.state_lock_t; BEGIN /* Velmor plsql */ state_lock.vlm_id  "
    "   := :vlm_id; state_lock.state_id   := :state_id; state_lock.autolock   := :autolock; "
    "state_lock.lock_type  := :lock_type; vlm.lock_util.add_state_lock (state_lock);:sql_code := "
    "vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; :error_string := "
    "SQLERRM; END;";
const char *const kDeleteBlock =
    "BEGIN /* Velmor plsql */ vlm.lock_util.delete_state_lock (:vlm_id,:state_id,:autolock); "
    ":sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN :sql_code := SQLCODE; "
    ":error_string := SQLERRM; END;";

// The two blocks on statements of their own, bound once to fixed buffers.
class RawCalls
{
public:
  explicit RawCalls(DB_INSTANCE *instance) : instance_(instance)
  {
    add_ = prepare(kAddBlock);
    delete_ = prepare(kDeleteBlock);
    bind(add_, ":vlm_id", &id_, sizeof id_, SQLT_INT);
    bind(add_, ":state_id", &state_, sizeof state_, SQLT_INT);
    bind(add_, ":autolock", &autolock_, 1, SQLT_CHR);
    bind(add_, ":lock_type", &lock_type_, 1, SQLT_CHR);
    bind_outputs(add_);
    bind(delete_, ":vlm_id", &id_, sizeof id_, SQLT_INT);
    bind(delete_, ":state_id", &state_, sizeof state_, SQLT_INT);
    bind(delete_, ":autolock", &autolock_, 1, SQLT_CHR);
    bind_outputs(delete_);
  }
  ~RawCalls()
  {
    OCIHandleFree(add_, OCI_HTYPE_STMT);
    OCIHandleFree(delete_, OCI_HTYPE_STMT);
  }
  RawCalls(const RawCalls &) = delete;
  RawCalls &operator=(const RawCalls &) = delete;

  void pair()
  {
    run(add_, "add");
    run(delete_, "delete");
  }

private:
  OCIStmt *prepare(const char *block)
  {
    OCIStmt *statement = nullptr;
    OCIHandleAlloc(instance_->env, reinterpret_cast<void **>(&statement), OCI_HTYPE_STMT, 0,
                   nullptr);
    if (OCIStmtPrepare(statement, instance_->err, reinterpret_cast<const OraText *>(block),
                       static_cast<ub4>(std::strlen(block)), OCI_NTV_SYNTAX,
                       OCI_DEFAULT) != OCI_SUCCESS) {
      fail("prepare");
    }
    return statement;
  }
  void bind(OCIStmt *statement, const char *name, void *value, sb4 size, ub2 type,
            ub2 *length = nullptr)
  {
    OCIBind *handle = nullptr;
    if (OCIBindByName(statement, &handle, instance_->err, reinterpret_cast<const OraText *>(name),
                      static_cast<sb4>(std::strlen(name)), value, size, type, nullptr, length,
                      nullptr, 0, nullptr, OCI_DEFAULT) != OCI_SUCCESS) {
      fail(std::string("bind ") + name);
    }
  }
  void bind_outputs(OCIStmt *statement)
  {
    bind(statement, ":sql_code", &sql_code_, sizeof sql_code_, SQLT_INT);
    bind(statement, ":error_string", error_, sizeof error_, SQLT_CHR, &error_length_);
  }
  void run(OCIStmt *statement, const char *what)
  {
    sql_code_ = 0;
    error_length_ = 0;
    if (OCIStmtExecute(instance_->svc, statement, instance_->err, 1, 0, nullptr, nullptr,
                       OCI_DEFAULT) != OCI_SUCCESS ||
        sql_code_ != 0) {
      fail(std::string("raw ") + what + ": " + std::string(error_, error_length_));
    }
  }

  DB_INSTANCE *instance_;
  OCIStmt *add_ = nullptr;
  OCIStmt *delete_ = nullptr;
  int32_t id_ = kConnectionId;
  int32_t state_ = kState;
  char autolock_ = 'N';
  char lock_type_ = 'E';
  int32_t sql_code_ = 0;
  char error_[512] = {};
  ub2 error_length_ = 0;
};

void layer_pair(DB_INSTANCE *instance)
{
  if (DBS_state_lock_add(instance, kConnectionId, kState, VL_STATE_EXCLUSIVE_LOCK) != 0 ||
      DBS_state_lock_delete(instance, kConnectionId, kState, 0) != 0) {
    fail(std::string("layer: ") + instance->error.err_msg1 + " " + instance->error.err_msg2);
  }
}

void clear_rows(DB_INSTANCE *instance)
{
  const std::string sql =
      "DELETE FROM VLM.state_locks WHERE vlm_id = " + std::to_string(kConnectionId);
  db_execute_ddlsql(instance, sql.c_str(), 0, DB_EXEC_COMMIT);
}

} // namespace

int main()
{
  bench::set_program("vlmdblocks-bench");
  DB_INSTANCE *instance = bench::log_in_from_stdin(nullptr);
  if (db_execute_ddlsql(instance, "SELECT vlm_id FROM VLM.state_locks", 0, DB_EXEC_DEFAULT) != 0) {
    const DB_SYSTAB_CONFIG config{};
    if (DBS_state_locks_create(instance, &config) != 0)
      fail("cannot make VLM.state_locks");
  }
  clear_rows(instance);

  double layer = 0, raw = 0;
  {
    RawCalls calls(instance);
    layer_pair(instance); // both prepared before the clock runs
    calls.pair();
    for (int round = 0; round < kRounds; ++round) {
      Clock::time_point start = Clock::now();
      for (int i = 0; i < kPairs / kRounds; ++i)
        calls.pair();
      raw += seconds_since(start);
      start = Clock::now();
      for (int i = 0; i < kPairs / kRounds; ++i)
        layer_pair(instance);
      layer += seconds_since(start);
    }
  }
  clear_rows(instance);
  DB_instance_close(instance);

  std::printf("state lock add/delete pairs: %d\n", kPairs);
  std::printf("straight OCI, blocks prepared once: %8.3f s\n", raw);
  std::printf("DBS_state_lock_add/_delete:         %8.3f s\n", layer);
  std::printf("ratio (layer / straight):           %8.3f\n", layer / raw);
  return 0;
}
