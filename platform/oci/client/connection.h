// One PostgreSQL connection behind an Oracle session: its transaction
// state, the server-side statements it holds and what it has learnt of
// table columns.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/column_describe.h"
#include "client/connect_target.h"
#include "client/ora_error.h"
#include "client/oracle_date_format.h"
#include "client/pg_result.h"
#include "client/read_only_transaction.h"
#include "client/routine_signature.h"

namespace vlmoci
{

struct Login {
  std::string role;     // PostgreSQL role
  std::string password; // empty for an external login
  bool external = false;
};

class Connection : public std::enable_shared_from_this<Connection>
{
public:
  // Connects and prepares the session (date style, encoding). An external
  // login connects as its named role without a password, which the cluster
  // authenticates (peer, or the account's password file); without a role it
  // is the libpq environment's own user. A session never changes its role.
  // A role that is a superuser, may create roles or reach the server's files
  // or programs, itself or through a role it belongs to, gets ORA-01017
  // unless VLM_ALLOW_SUPERUSER_LOGIN is 1.
  static OraError open(const ConnectTarget &target, const Login &login,
                       std::shared_ptr<Connection> &out);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  PGconn *pg() const
  {
    return pg_;
  }

  // Lost connections: ORA-03113 for the call that finds it gone, ORA-03114
  // for every call after.
  bool lost();
  OraError lost_error();

  // Runs a simple query (one or more statements); the error of a failure.
  OraError run(std::string_view sql);

  // Oracle's transaction: opened by the first statement, ended by commit,
  // rollback or DDL. The server's own transaction state is the record.
  bool in_transaction() const;
  OraError commit();
  OraError rollback();

  // The session's NLS_DATE_FORMAT, as its ALTER SESSION last set it: how a
  // DATE fetched into a character define is written.
  const std::string &date_format() const
  {
    return date_format_;
  }
  void set_date_format(std::string format)
  {
    date_format_ = std::move(format);
  }
  // NLS_TIMESTAMP_FORMAT and NLS_TIMESTAMP_TZ_FORMAT likewise, for
  // TIMESTAMP and TIMESTAMP WITH TIME ZONE values.
  const std::string &timestamp_format(bool with_zone) const
  {
    return with_zone ? timestamp_tz_format_ : timestamp_format_;
  }
  void set_timestamp_format(bool with_zone, std::string format)
  {
    (with_zone ? timestamp_tz_format_ : timestamp_format_) = std::move(format);
  }

  // Names of server-side prepared statements; a name given back is
  // deallocated with the next statement sent.
  std::string new_statement_name();
  void release_statement(std::string name)
  {
    released_.push_back(std::move(name));
  }
  std::vector<std::string> &released_statements()
  {
    return released_;
  }

  // Whether the statement savepoint's two statements are prepared on the
  // server (client/statement_savepoint.h).
  bool savepoint_statements_prepared() const
  {
    return savepoint_statements_prepared_;
  }
  void savepoint_statements_prepared(bool made)
  {
    savepoint_statements_prepared_ = made;
  }

  // Server-side cursors no longer wanted; closed with the next statement
  // sent, when they still exist (a transaction's end may have closed them).
  void close_cursor(std::string name)
  {
    read_only_.cursor_ended(name);
    closed_cursors_.push_back(std::move(name));
  }
  // A cursor that the round trip just ended exhausted: it surely still
  // exists while no other result has come over the connection, and a plain
  // CLOSE then ends it.
  void close_exhausted_cursor(std::string name)
  {
    read_only_.cursor_ended(name);
    exhausted_cursors_.push_back({std::move(name), results_});
  }
  // The commands that close the cursors given back, the lists emptied: a
  // CLOSE of each cursor that surely exists, then one command that closes
  // those of the others that still exist. Run ahead of a COMMIT too: a
  // holdable cursor still open is read whole when its transaction commits,
  // so a query failing then would fail the commit.
  std::vector<std::string> take_cursor_closes();

  // Whether the open transaction has only read, and its open cursors.
  ReadOnlyTransaction &read_only()
  {
    return read_only_;
  }

  // The columns of a table by attribute number, read once per table and
  // forgotten after DDL.
  const TableColumn *table_column(Oid table, int attribute);

  // The number of columns an INSERT without a column list fills in the
  // table a target text names (the hidden row id left out), or -1 when the
  // text names no table; read once per text and forgotten after DDL.
  int32_t insert_columns(const std::string &target);
  // The names of the columns a query gives, read by preparing it (a failure
  // leaves an open transaction as it was); false when it does not prepare.
  bool query_columns(const std::string &query, std::vector<std::string> &names);

  // The declaration of a PostgreSQL type that stands for an MDSYS object
  // type ("MDSYS.SDO_GEOMETRY"), else empty; read once per type.
  const std::string &object_type(Oid type);

  // Counts the DDL run on this connection: a statement prepared on the
  // server before a DDL is prepared again, as Oracle parses it again.
  uint64_t schema_generation() const
  {
    return schema_generation_;
  }
  void schema_changed()
  {
    tables_.clear();
    insert_columns_.clear();
    ++schema_generation_;
  }

  // The PL/pgSQL functions of blocks this connection has made, the most
  // recent kept: adding one past the limit answers the oldest, to drop.
  static constexpr std::size_t kMaxBlockFunctions = 256;
  bool has_block_function(const std::string &name) const
  {
    return block_functions_.count(name) > 0;
  }
  std::string add_block_function(const std::string &name);
  // The server-side prepared statement that calls a block's function, once
  // made; given back with the function.
  const std::string *block_call(const std::string &function) const
  {
    const auto found = block_calls_.find(function);
    return found == block_calls_.end() ? nullptr : &found->second;
  }
  void set_block_call(const std::string &function, std::string statement)
  {
    block_calls_[function] = std::move(statement);
  }
  // Block functions known to exist: made or called since the last
  // statement that could have undone their making (any other statement,
  // simple command, commit or rollback forgets them all).
  bool block_function_certain(const std::string &function) const
  {
    return certain_blocks_.count(function) > 0;
  }
  void block_function_seen(const std::string &function)
  {
    certain_blocks_.insert(function);
  }
  void forget_certain_blocks()
  {
    certain_blocks_.clear();
  }

  // The second session of the same login that runs autonomous blocks,
  // opened on first use. The login's password is kept (masked) only until
  // then: a password login whose autonomous session is lost gets ORA-03114
  // for it and must log on again.
  OraError autonomous(Connection *&out);

  // How a routine declared PRAGMA AUTONOMOUS_TRANSACTION gets a
  // transaction of its own: on the autonomous session above, or on a
  // loopback session it takes itself when its caller has one open.
  enum class Autonomy { None, Session, Loopback };

  // The routine's (catalogue name, parts joined by "."); read once per name
  // until this connection runs DDL.
  Autonomy autonomous_routine(const std::string &name);

  // The routines a catalogue name names (client/routine_parameters), read
  // once per name until this connection runs DDL.
  const std::vector<RoutineSignature> &routine_signatures(const std::string &name);

private:
  explicit Connection(PGconn *pg);

  std::string date_format_{kDefaultDateFormat};
  std::string timestamp_format_{kDefaultTimestampFormat};
  std::string timestamp_tz_format_{kDefaultTimestampTzFormat};

  // Runs a catalogue query into its results of rows; a failure leaves an
  // open transaction as it was.
  bool catalogue_rows(std::string query, std::vector<Result> &rows);

  PGconn *pg_;
  bool lost_reported_ = false;
  bool has_column_types_ = false;
  bool savepoint_statements_prepared_ = false;
  uint64_t next_statement_ = 0;
  uint64_t schema_generation_ = 0;
  std::vector<std::string> released_;
  std::vector<std::string> closed_cursors_;
  struct ExhaustedCursor {
    std::string name;
    uint64_t results; // `results_` when the cursor was given back
  };
  std::vector<ExhaustedCursor> exhausted_cursors_;
  ReadOnlyTransaction read_only_;
  uint64_t results_ = 0; // results that came over the connection, counted by libpq
  std::unordered_map<Oid, std::map<int, TableColumn>> tables_;
  std::unordered_map<Oid, std::string> object_types_;
  std::unordered_map<std::string, int32_t> insert_columns_;
  std::unordered_map<std::string, Autonomy> autonomous_routines_;
  uint64_t autonomous_routines_generation_ = 0;
  std::unordered_map<std::string, std::vector<RoutineSignature>> routine_signatures_;
  uint64_t routine_signatures_generation_ = 0;
  std::unordered_set<std::string> block_functions_;
  std::deque<std::string> block_function_order_; // oldest first
  std::unordered_map<std::string, std::string> block_calls_;
  std::unordered_set<std::string> certain_blocks_;
  // Wipes the kept password and its mask.
  void forget_password();

  // What opening the autonomous session needs: the password is kept masked
  // by a random key, never in the clear, until that session has opened.
  ConnectTarget target_;
  Login login_;
  std::vector<unsigned char> password_mask_;
  bool password_used_ = false; // the session opened and the password went
  std::shared_ptr<Connection> autonomous_;
};

} // namespace vlmoci
