#include "client/connection.h"

#include <libpq-events.h>

#include <cstdlib>
#include <random>
#include <string.h>
#include <string>

#include "client/pg_errors.h"
#include "client/pg_result.h"
#include "client/plsql_call.h"
#include "client/releases.h"
#include "client/statement_savepoint.h"
#include "sql/token.h"

namespace vlmoci
{
namespace
{

bool contains(std::string_view text, std::string_view part)
{
  return text.find(part) != std::string_view::npos;
}

OraError connect_error(PGconn *pg)
{
  std::string_view message = pg ? PQerrorMessage(pg) : "";
  if (contains(message, "authentication failed") || contains(message, "no password supplied") ||
      (contains(message, "role \"") && contains(message, "does not exist")) ||
      contains(message, "not permitted to log in")) {
    return ora_error(1017);
  }
  return ora_error(12541);
}

// The second column says whether the login holds, itself or through a role
// it belongs to, the superuser's power, the right to create roles, or the
// server's files or programs (through which the superuser's password file
// is in reach).
constexpr const char *kSessionSetup =
    "SET datestyle = 'ISO, DMY'; "
    "SELECT CASE WHEN to_regclass('oracompat.column_type') IS NULL THEN false "
    "ELSE has_table_privilege('oracompat.column_type', 'SELECT') END, "
    "EXISTS (SELECT FROM pg_catalog.pg_roles r WHERE (r.rolsuper OR r.rolcreaterole "
    "OR r.rolname IN ('pg_read_server_files', 'pg_write_server_files', "
    "'pg_execute_server_program')) "
    "AND pg_catalog.pg_has_role(session_user, r.oid, 'MEMBER'))";

// Logins of such roles are refused unless the process was started for
// maintenance with VLM_ALLOW_SUPERUSER_LOGIN=1.
bool privileged_logins_allowed()
{
  const char *setting = std::getenv("VLM_ALLOW_SUPERUSER_LOGIN");
  return setting != nullptr && std::string_view(setting) == "1";
}

// Counts the results libpq makes on a connection, whatever sent their
// commands.
int count_results(PGEventId event, void *, void *count)
{
  if (event == PGEVT_RESULTCREATE)
    ++*static_cast<uint64_t *>(count);
  return 1;
}

} // namespace

Connection::Connection(PGconn *pg) : pg_(pg)
{
  PQregisterEventProc(pg_, count_results, "vlmoci results", &results_);
}

Connection::~Connection()
{
  forget_password();
  PQfinish(pg_);
}

void Connection::forget_password()
{
  explicit_bzero(login_.password.data(), login_.password.size());
  login_.password.clear();
  if (!password_mask_.empty())
    explicit_bzero(password_mask_.data(), password_mask_.size());
  password_mask_.clear();
}

OraError Connection::open(const ConnectTarget &target, const Login &login,
                          std::shared_ptr<Connection> &out)
{
  std::vector<const char *> keywords, values;
  for (const auto &[keyword, value] : target.settings) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  // An external login names its role and lets the cluster authenticate it
  // (peer, or the account's password file); "/" is the environment's user.
  if (!login.role.empty()) {
    keywords.push_back("user");
    values.push_back(login.role.c_str());
  }
  if (!login.external) {
    keywords.push_back("password");
    values.push_back(login.password.c_str());
  }
  keywords.push_back("client_encoding");
  values.push_back("UTF8");
  keywords.push_back("application_name");
  values.push_back("vlmoci");
  keywords.push_back(nullptr);
  values.push_back(nullptr);

  PGconn *pg = PQconnectdbParams(keywords.data(), values.data(), 0);
  if (!pg || PQstatus(pg) != CONNECTION_OK) {
    OraError error = connect_error(pg);
    PQfinish(pg);
    return error;
  }
  // Server notices (NOTICE, WARNING) are not Oracle's to report: dropped.
  PQsetNoticeProcessor(
      pg, [](void *, const char *) {}, nullptr);
  std::shared_ptr<Connection> connection(new Connection(pg));

  Result setup(PQexec(pg, kSessionSetup));
  if (PQresultStatus(setup.get()) != PGRES_TUPLES_OK)
    return ora_error_from_result(setup.get());
  connection->has_column_types_ = std::string_view(PQgetvalue(setup.get(), 0, 0)) == "t";
  // Refused as a wrong password is: the answer does not tell that the role
  // exists.
  if (std::string_view(PQgetvalue(setup.get(), 0, 1)) != "f" && !privileged_logins_allowed())
    return ora_error(1017);
  prepare_savepoint_statements(*connection);
  connection->target_ = target;
  connection->login_ = login;
  std::random_device random;
  for (char &c : connection->login_.password) {
    auto key = static_cast<unsigned char>(random());
    connection->password_mask_.push_back(key);
    c = static_cast<char>(static_cast<unsigned char>(c) ^ key);
  }
  out = std::move(connection);
  return {};
}

OraError Connection::autonomous(Connection *&out)
{
  if (!autonomous_ || autonomous_->lost()) {
    autonomous_.reset();
    if (password_used_)
      return ora_error_text(3114, "not connected to ORACLE: the session of autonomous "
                                  "transactions was lost; log on again to open it anew");
    Login login = login_;
    for (std::size_t i = 0; i < login.password.size(); ++i) {
      login.password[i] =
          static_cast<char>(static_cast<unsigned char>(login.password[i]) ^ password_mask_[i]);
    }
    OraError error = open(target_, login, autonomous_);
    explicit_bzero(login.password.data(), login.password.size());
    if (!error.ok())
      return error;
    // The password has done its work: neither session keeps it. An
    // external login needs none to open the session again.
    autonomous_->forget_password();
    if (!login_.external) {
      forget_password();
      password_used_ = true;
    }
    // Autonomous routines run only on this session.
    if (OraError marked = autonomous_->run("SET vlm_session.autonomous = 'on'"); !marked.ok()) {
      autonomous_.reset();
      return marked;
    }
  }
  out = autonomous_.get();
  return {};
}

Connection::Autonomy Connection::autonomous_routine(const std::string &name)
{
  if (autonomous_routines_generation_ != schema_generation_) {
    autonomous_routines_.clear();
    autonomous_routines_generation_ = schema_generation_;
  }
  auto found = autonomous_routines_.find(name);
  if (found != autonomous_routines_.end())
    return found->second;
  std::vector<Result> results;
  Autonomy autonomy = Autonomy::None;
  if (catalogue_rows("SELECT oracompat.autonomous_kind(" + sql::quote_literal(name) + ")",
                     results)) {
    for (const Result &result : results) {
      if (PQntuples(result.get()) != 1)
        continue;
      const std::string_view kind = PQgetvalue(result.get(), 0, 0);
      autonomy = kind == "session"    ? Autonomy::Session
                 : kind == "loopback" ? Autonomy::Loopback
                                      : Autonomy::None;
    }
  }
  autonomous_routines_.emplace(name, autonomy);
  return autonomy;
}

bool Connection::lost()
{
  return lost_reported_ || PQstatus(pg_) == CONNECTION_BAD;
}

OraError Connection::lost_error()
{
  if (lost_reported_)
    return ora_error(3114);
  lost_reported_ = true;
  return ora_error(3113);
}

OraError Connection::run(std::string_view sql)
{
  forget_certain_blocks();
  if (lost())
    return lost_error();
  std::string text(sql);
  Result result(PQexec(pg_, text.c_str()));
  auto status = PQresultStatus(result.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
    return {};
  if (PQstatus(pg_) == CONNECTION_BAD)
    return lost_error();
  return ora_error_from_result(result.get(), text);
}

bool Connection::in_transaction() const
{
  auto status = PQtransactionStatus(pg_);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

OraError Connection::commit()
{
  if (lost())
    return lost_error();
  if (!in_transaction())
    return {};
  std::string text;
  for (const std::string &close : take_cursor_closes())
    text += close + "; ";
  read_only_.clear();
  return run(text + "COMMIT");
}

std::vector<std::string> Connection::take_cursor_closes()
{
  std::vector<std::string> closes;
  for (ExhaustedCursor &cursor : exhausted_cursors_) {
    if (cursor.results == results_)
      closes.push_back("CLOSE " + cursor.name);
    else
      closed_cursors_.push_back(std::move(cursor.name));
  }
  exhausted_cursors_.clear();
  if (!closed_cursors_.empty())
    closes.push_back(close_cursors_command(closed_cursors_));
  closed_cursors_.clear();
  return closes;
}

OraError Connection::rollback()
{
  if (lost())
    return lost_error();
  read_only_.clear();
  if (!in_transaction())
    return {};
  // The cursors given back go after the rollback, each if it still exists
  // (the rollback closed those its transaction declared): left for the
  // next round trip, their query would come before a SET TRANSACTION.
  for (ExhaustedCursor &cursor : exhausted_cursors_)
    closed_cursors_.push_back(std::move(cursor.name));
  exhausted_cursors_.clear();
  std::string text = "ROLLBACK";
  if (!closed_cursors_.empty())
    text += "; " + close_cursors_command(closed_cursors_);
  closed_cursors_.clear();
  return run(text);
}

std::string Connection::new_statement_name()
{
  return "vlm_" + std::to_string(++next_statement_);
}

bool Connection::catalogue_rows(std::string query, std::vector<Result> &rows)
{
  // Inside a transaction a failure must not abort it.
  const bool protect = in_transaction();
  if (protect)
    query = "SAVEPOINT vlm_describe; " + query + "; RELEASE SAVEPOINT vlm_describe";
  if (lost() || !PQsendQuery(pg_, query.c_str()))
    return false;
  bool failed = false;
  while (Result result{PQgetResult(pg_)}) {
    auto status = PQresultStatus(result.get());
    if (status == PGRES_FATAL_ERROR)
      failed = true;
    if (status == PGRES_TUPLES_OK)
      rows.push_back(std::move(result));
  }
  if (failed && protect)
    run("ROLLBACK TO SAVEPOINT vlm_describe; RELEASE SAVEPOINT vlm_describe");
  return !failed;
}

int32_t Connection::insert_columns(const std::string &target)
{
  auto found = insert_columns_.find(target);
  if (found != insert_columns_.end())
    return found->second;
  // Views and foreign tables are left to the server: their columns need
  // not be the ones an INSERT fills.
  const std::string query =
      "SELECT count(*) FILTER (WHERE a.attname <> 'rowid') FROM pg_class c "
      "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
      "WHERE c.oid = to_regclass(" +
      sql::quote_literal(target) + ") AND c.relkind IN ('r', 'p')";
  std::vector<Result> results;
  if (!catalogue_rows(query, results))
    return -1; // not kept: the next statement asks again
  int32_t columns = -1;
  for (const Result &result : results) {
    if (PQntuples(result.get()) == 1 && !PQgetisnull(result.get(), 0, 0))
      columns = static_cast<int32_t>(std::strtol(PQgetvalue(result.get(), 0, 0), nullptr, 10));
  }
  if (columns == 0)
    columns = -1;
  insert_columns_.emplace(target, columns);
  return columns;
}

bool Connection::query_columns(const std::string &query, std::vector<std::string> &names)
{
  const bool protect = in_transaction();
  if (protect && !run("SAVEPOINT vlm_describe").ok())
    return false;
  Result prepared{PQprepare(pg_, "", query.c_str(), 0, nullptr)};
  bool ok = PQresultStatus(prepared.get()) == PGRES_COMMAND_OK;
  if (ok) {
    Result described{PQdescribePrepared(pg_, "")};
    ok = PQresultStatus(described.get()) == PGRES_COMMAND_OK;
    for (int i = 0; ok && i < PQnfields(described.get()); ++i)
      names.emplace_back(PQfname(described.get(), i));
  }
  if (protect)
    run(ok ? "RELEASE SAVEPOINT vlm_describe"
           : "ROLLBACK TO SAVEPOINT vlm_describe; RELEASE SAVEPOINT vlm_describe");
  return ok;
}

const TableColumn *Connection::table_column(Oid table, int attribute)
{
  auto found = tables_.find(table);
  if (found == tables_.end()) {
    // A column of an MDSYS object type is declared "MDSYS.NAME".
    const std::string object_type =
        "CASE WHEN n.nspname = 'mdsys' THEN 'MDSYS.' || upper(t.typname) END";
    std::string query = has_column_types_
                            ? "SELECT a.attnum, a.attnotnull, coalesce(c.oracle_type, " +
                                  object_type +
                                  ", '') FROM pg_attribute a "
                                  "LEFT JOIN oracompat.column_type c ON c.relid = a.attrelid AND "
                                  "c.attnum = a.attnum "
                            : "SELECT a.attnum, a.attnotnull, coalesce(" + object_type +
                                  ", '') FROM pg_attribute a ";
    query += "JOIN pg_type t ON t.oid = a.atttypid JOIN pg_namespace n ON n.oid = t.typnamespace ";
    query +=
        "WHERE a.attrelid = " + std::to_string(table) + " AND a.attnum > 0 AND NOT a.attisdropped";
    std::vector<Result> results;
    if (!catalogue_rows(query, results))
      return nullptr;
    std::map<int, TableColumn> columns;
    for (const Result &result : results) {
      for (int row = 0; row < PQntuples(result.get()); ++row) {
        columns[std::stoi(PQgetvalue(result.get(), row, 0))] =
            TableColumn{*PQgetvalue(result.get(), row, 1) == 't', PQgetvalue(result.get(), row, 2)};
      }
    }
    found = tables_.emplace(table, std::move(columns)).first;
  }
  auto column = found->second.find(attribute);
  return column == found->second.end() ? nullptr : &column->second;
}

const std::string &Connection::object_type(Oid type)
{
  auto found = object_types_.find(type);
  if (found != object_types_.end())
    return found->second;
  // A value of a collection domain comes as the domain's array type: the
  // domain names it.
  const std::string query =
      "SELECT 'MDSYS.' || upper(coalesce(d.typname, t.typname)) FROM pg_type t JOIN pg_namespace n "
      "ON n.oid = t.typnamespace LEFT JOIN pg_type d ON d.typtype = 'd' AND d.typbasetype = t.oid "
      "AND d.typnamespace = t.typnamespace WHERE n.nspname = 'mdsys' AND t.oid = " +
      std::to_string(type);
  std::vector<Result> results;
  static const std::string none;
  if (!catalogue_rows(query, results))
    return none;
  std::string name;
  for (const Result &result : results) {
    if (PQntuples(result.get()) == 1)
      name = PQgetvalue(result.get(), 0, 0);
  }
  return object_types_.emplace(type, std::move(name)).first->second;
}

std::string Connection::add_block_function(const std::string &name)
{
  if (!block_functions_.insert(name).second)
    return {};
  block_function_order_.push_back(name);
  if (block_function_order_.size() <= kMaxBlockFunctions)
    return {};
  std::string oldest = std::move(block_function_order_.front());
  block_function_order_.pop_front();
  block_functions_.erase(oldest);
  certain_blocks_.erase(oldest);
  for (const std::string &key : {oldest, block_rows_call(oldest)}) {
    if (const auto call = block_calls_.find(key); call != block_calls_.end()) {
      release_statement(std::move(call->second));
      block_calls_.erase(call);
    }
  }
  return oldest;
}

} // namespace vlmoci
