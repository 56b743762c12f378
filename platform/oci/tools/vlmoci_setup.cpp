// vlmoci-setup: prepares a PostgreSQL database for the OCI layer.
//
//   vlmoci-setup [--sql-dir DIR] [--no-packages] [--user NAME]...
//
// Connects through the libpq environment (PGHOST, PGPORT, PGDATABASE,
// PGUSER: a superuser), runs DIR/bootstrap.sql and then every
// DIR/compat/*.sql file in name order, and creates oracompat.dynamic_sql and
// the package state functions
// from the server module of this build (loaded where it was built when the
// server can reach that file, else from a copy this program writes into the
// server's data directory); the compatibility files find that module's path
// in the setting vlmoci.server_module (DBMS_PIPE's members are its). Each
// --user NAME (a plain identifier: a letter, then letters, digits, _, $ or
// #, at most 31 characters; any other name is refused before anything is
// done) makes (or updates)
// the Oracle login NAME: a role of that name as Oracle folds it, with the
// password read as one line from standard input, and a schema of the same
// name, with EXECUTE on DBMS_LOCK and DBMS_PIPE. Passwords never appear on
// the command line; only their SCRAM verifier leaves this program. Then the
// server packages of DIR/packages (NAME.sps, and NAME.spb when there is
// one, in name order) are translated and installed as the administrator
// VLM, EXECUTE granted to PUBLIC; --no-packages leaves them to the DBMS
// layer's own set-up.
#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/oracle_names.h"
#include "sql/translate.h"

namespace
{

struct ConnectionCloser {
  void operator()(PGconn *pg) const
  {
    PQfinish(pg);
  }
};
struct ResultCloser {
  void operator()(PGresult *result) const
  {
    PQclear(result);
  }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultCloser>;

bool run(PGconn *pg, const std::string &sql, const std::string &what)
{
  Result result(PQexec(pg, sql.c_str()));
  auto status = PQresultStatus(result.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
    return true;
  std::cerr << "vlmoci-setup: " << what << ": " << PQerrorMessage(pg);
  return false;
}

bool run_file(PGconn *pg, const std::filesystem::path &file)
{
  std::ifstream in(file);
  if (!in) {
    std::cerr << "vlmoci-setup: cannot read " << file << "\n";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return run(pg, text.str(), file.string());
}

std::string identifier(PGconn *pg, const std::string &name)
{
  char *quoted = PQescapeIdentifier(pg, name.c_str(), name.size());
  std::string out = quoted ? quoted : "";
  PQfreemem(quoted);
  return out;
}

std::string literal(PGconn *pg, const std::string &text)
{
  char *quoted = PQescapeLiteral(pg, text.c_str(), text.size());
  std::string out = quoted ? quoted : "";
  PQfreemem(quoted);
  return out;
}

// A name a login can hold: the worker names the login's schema with it in
// its SQL, so only a plain identifier of at most 31 characters (a letter,
// then letters, digits, "_", "$" or "#") is taken; quoted names are not.
bool login_name(const std::string &name)
{
  const auto plain = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '#'; };
  return !name.empty() && name.size() <= 31 && std::isalpha(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(), plain);
}

// The one value a query gives, or empty when it fails or gives NULL.
std::string value(PGconn *pg, const char *sql, const std::string &parameter)
{
  const char *values[] = {parameter.c_str()};
  Result result(PQexecParams(pg, sql, 1, nullptr, values, nullptr, nullptr, 0));
  if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
    return {};
  return PQgetvalue(result.get(), 0, 0);
}

// Whether the server finds a file of `size` bytes at `path`.
bool server_has_file(PGconn *pg, const std::string &path, std::uintmax_t size)
{
  return value(pg, "SELECT (pg_stat_file($1, true)).size", path) == std::to_string(size);
}

// Where the server loads the module from: where it was built when the
// server reaches it; otherwise a copy in the server's data directory named
// by the module's hash, so that a session that has loaded one copy never
// sees it rewritten. Empty on failure.
std::string server_module_path(PGconn *pg, const std::filesystem::path &module)
{
  std::ifstream in(module, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in || bytes.empty()) {
    std::cerr << "vlmoci-setup: cannot read " << module << "\n";
    return {};
  }
  if (server_has_file(pg, module.string(), bytes.size()))
    return module.string();
  std::uint64_t hash = 14695981039346656037u; // FNV-1a
  for (unsigned char c : bytes)
    hash = (hash ^ c) * 1099511628211u;
  char name[40];
  std::snprintf(name, sizeof name, "vlmoci_server_%016llx.so",
                static_cast<unsigned long long>(hash));
  const std::string data = value(pg, "SELECT current_setting($1)", "data_directory");
  if (data.empty()) {
    std::cerr << "vlmoci-setup: no data directory: " << PQerrorMessage(pg);
    return {};
  }
  const std::string copy = data + "/" + name;
  // Set-ups of other databases may want the copy at the same time: one
  // writes it while the others wait, so that no session that has loaded the
  // copy sees it truncated and written again. Advisory locks belong to a
  // database, so every set-up takes this one in the postgres database; it
  // ends with the connection.
  Connection guard(PQconnectdb("dbname=postgres"));
  if (PQstatus(guard.get()) != CONNECTION_OK ||
      !run(guard.get(), "SELECT pg_advisory_lock(7165420011)", "lock of the server module copy")) {
    std::cerr << "vlmoci-setup: " << PQerrorMessage(guard.get());
    return {};
  }
  if (server_has_file(pg, copy, bytes.size()))
    return copy;
  // The large object only carries the bytes: the file stays, the object
  // goes with the rollback.
  if (!run(pg, "BEGIN", "copy of the server module"))
    return {};
  const char *values[] = {bytes.data(), copy.c_str()};
  const int lengths[] = {static_cast<int>(bytes.size()), 0};
  const int formats[] = {1, 0};
  Result made(PQexecParams(pg, "SELECT lo_from_bytea(0, $1::bytea)", 1, nullptr, values, lengths,
                           formats, 0));
  std::string written;
  if (PQresultStatus(made.get()) == PGRES_TUPLES_OK && PQntuples(made.get()) == 1) {
    const char *export_values[] = {PQgetvalue(made.get(), 0, 0), copy.c_str()};
    Result exported(PQexecParams(pg, "SELECT lo_export($1::oid, $2)", 2, nullptr, export_values,
                                 nullptr, nullptr, 0));
    if (PQresultStatus(exported.get()) == PGRES_TUPLES_OK)
      written = copy;
  }
  if (written.empty())
    std::cerr << "vlmoci-setup: copy of the server module: " << PQerrorMessage(pg);
  if (!run(pg, "ROLLBACK", "copy of the server module"))
    return {};
  return written;
}

// The functions of the server module: oracompat.dynamic_sql, the
// translator inside the server, for texts PL/SQL builds at run time, and
// the package state kept in the session's memory.
bool make_dynamic_sql(PGconn *pg, const std::string &module)
{
  return run(pg,
             "CREATE OR REPLACE FUNCTION oracompat.dynamic_sql(oracle_sql text) RETURNS text "
             "LANGUAGE c IMMUTABLE PARALLEL SAFE AS " +
                 literal(pg, module) +
                 ", 'vlmoci_dynamic_sql'; "
                 "CREATE OR REPLACE FUNCTION oracompat.package_state(key text) RETURNS text[] "
                 "LANGUAGE c VOLATILE PARALLEL UNSAFE AS " +
                 literal(pg, module) +
                 ", 'vlmoci_package_state'; "
                 "CREATE OR REPLACE FUNCTION oracompat.set_package_state(key text, value text) "
                 "RETURNS void LANGUAGE c VOLATILE PARALLEL UNSAFE AS " +
                 literal(pg, module) + ", 'vlmoci_set_package_state'",
             "the server module");
}

bool make_login(PGconn *pg, const std::string &oracle_user, std::string password)
{
  const std::string role = vlmoci::postgres_name(oracle_user);
  std::string folded = vlmoci::oracle_password(password);
  explicit_bzero(password.data(), password.size());
  char *verifier = PQencryptPasswordConn(pg, folded.c_str(), role.c_str(), "scram-sha-256");
  explicit_bzero(folded.data(), folded.size());
  if (!verifier) {
    std::cerr << "vlmoci-setup: " << PQerrorMessage(pg);
    return false;
  }
  const std::string name = identifier(pg, role);
  const std::string sql =
      // Roles are cluster-wide: set-ups of other databases change the same
      // ones, so each takes its turn on the role catalogue.
      "LOCK TABLE pg_catalog.pg_authid IN SHARE ROW EXCLUSIVE MODE; DO $$ BEGIN CREATE ROLE " +
      name +
      " LOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$; ALTER ROLE " +
      name + " LOGIN PASSWORD " + literal(pg, verifier) + "; CREATE SCHEMA IF NOT EXISTS " + name +
      " AUTHORIZATION " + name + "; GRANT " + name +
      " TO oracompat_package_owner; GRANT USAGE ON SCHEMA dbms_lock, dbms_pipe TO " + name;
  PQfreemem(verifier);
  return run(pg, sql, "login " + oracle_user);
}

// A package file holds one statement, optionally ended by a line "/".
bool install_package_file(PGconn *pg, const std::filesystem::path &file)
{
  std::ifstream in(file);
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  auto slash = text.find_last_of('/');
  if (slash != std::string::npos && slash > 0 &&
      (text[slash - 1] == '\n' || text[slash - 1] == '\r')) {
    text.resize(slash);
  }
  vlmoci::sql::TranslationResult translated = vlmoci::sql::translate(text);
  if (!translated.ok()) {
    std::cerr << "vlmoci-setup: " << file.string() << ": " << translated.error.message << "\n";
    return false;
  }
  return run(pg, "SET ROLE vlm; " + translated.translation.text + "; RESET ROLE", file.string());
}

bool install_packages(PGconn *pg, const std::filesystem::path &dir)
{
  std::vector<std::filesystem::path> headers; // package headers (.sps); bodies are .spb
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(dir, ignored)) {
    if (entry.path().extension() == ".sps")
      headers.push_back(entry.path());
  }
  std::sort(headers.begin(), headers.end());
  for (const auto &header : headers) {
    std::filesystem::path body = header;
    body.replace_extension(".spb");
    if (!install_package_file(pg, header))
      return false;
    if (std::filesystem::exists(body) && !install_package_file(pg, body))
      return false;
    const std::string name = header.stem().string();
    const std::string grant = "SET ROLE vlm; CALL oracompat.grant_execute('', " +
                              literal(pg, name) + ", 'public', false); RESET ROLE";
    if (!run(pg, grant, "grant " + name))
      return false;
  }
  return true;
}

constexpr const char *kHelp =
    "usage: vlmoci-setup [--sql-dir DIR] [--no-packages] [--user NAME]...\n"
    "Prepares the PostgreSQL database that the libpq settings name (PGHOST, PGPORT,\n"
    "PGDATABASE, PGUSER: a superuser) for the database call layer: the compatibility\n"
    "schemas, the administrator VLM's schema and, unless --no-packages, the server\n"
    "packages. Run it again at any time: it updates what is there.\n"
    "  --sql-dir DIR   the SQL files (bootstrap.sql, compat/, packages/); default: the\n"
    "                  source tree's platform/pgsql\n"
    "  --no-packages   leave the server packages to vlmsetup\n"
    "  --user NAME     make or update the login NAME: a role with a schema of its own.\n"
    "                  Its password is the next line of standard input, one line per\n"
    "                  --user in their order; passwords never go on the command line.\n"
    "                  Names and passwords fold to upper case unless in double quotes.\n"
    "Answers nothing on success; a failure names its step on standard error.\n"
    "Exit status: 0; 1 when a step fails; 2 for wrong arguments.\n";

int usage()
{
  std::cerr << "usage: vlmoci-setup [--sql-dir DIR] [--no-packages] [--user NAME]... (--help)\n";
  return 2;
}

} // namespace

int main(int argc, char **argv)
{
  std::filesystem::path sql_dir = VLM_PGSQL_DIR;
  std::vector<std::string> users;
  bool packages = true;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (argument == "--sql-dir" && i + 1 < argc) {
      sql_dir = argv[++i];
    } else if (argument == "--no-packages") {
      packages = false;
    } else if (argument == "--user" && i + 1 < argc) {
      users.emplace_back(argv[++i]);
      if (!login_name(users.back())) {
        std::cerr << "vlmoci-setup: a login cannot be named " << users.back()
                  << ": a letter, then letters, digits, _, $ or #, at most 31 characters\n";
        return 2;
      }
    } else {
      return usage();
    }
  }

  Connection pg(PQconnectdb(""));
  if (PQstatus(pg.get()) != CONNECTION_OK) {
    std::cerr << "vlmoci-setup: " << PQerrorMessage(pg.get());
    return 1;
  }
  PQsetNoticeProcessor(
      pg.get(), [](void *, const char *) {}, nullptr);

  // One set-up at a time per database.
  if (!run(pg.get(), "SELECT pg_advisory_lock(hashtext('vlmoci-setup'))", "lock"))
    return 1;

  std::vector<std::filesystem::path> files{sql_dir / "bootstrap.sql"};
  std::vector<std::filesystem::path> compat;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(sql_dir / "compat", ignored)) {
    if (entry.path().extension() == ".sql")
      compat.push_back(entry.path());
  }
  std::sort(compat.begin(), compat.end());
  files.insert(files.end(), compat.begin(), compat.end());
  const std::string module = server_module_path(pg.get(), VLMOCI_SERVER_MODULE);
  if (module.empty() ||
      !run(pg.get(), "SET vlmoci.server_module = " + literal(pg.get(), module), "server module"))
    return 1;
  for (const auto &file : files) {
    if (!run_file(pg.get(), file))
      return 1;
  }
  if (!make_dynamic_sql(pg.get(), module))
    return 1;

  if (packages && !install_packages(pg.get(), sql_dir / "packages"))
    return 1;
  for (const auto &user : users) {
    std::string password;
    if (!std::getline(std::cin, password) || password.empty()) {
      std::cerr << "vlmoci-setup: no password for " << user << " on standard input\n";
      return 1;
    }
    if (!make_login(pg.get(), user, std::move(password)))
      return 1;
  }
  return 0;
}
