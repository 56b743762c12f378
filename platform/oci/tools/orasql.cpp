// orasql: runs Oracle SQL through the OCI layer.
//
//   orasql [USER[@ALIAS]]
//
// With a user, the password is the first line of standard input (asked
// for without echo when standard input is a terminal): it never appears
// among the arguments, where the process list would show it. Then reads
// statements from standard input, each ended by a line holding only
// "/", and runs them in one session. Nothing is committed unless a COMMIT
// statement says so; what is left open at the end is rolled back. Per
// statement it prints: for a query, one line per row with the columns
// joined by "|" (NULL as nothing); for INSERT, UPDATE and DELETE, "N rows";
// for anything else, "ok"; for a failure, the Oracle error on one line.
// Without an argument it logs in as the administrator VLM with external
// credentials: the cluster authenticates the role vlm itself.
#include <cstring>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "oci.h"

namespace
{

constexpr ub4 kColumnBytes = 65536;

struct Handles {
  OCIEnv *env = nullptr;
  OCIError *err = nullptr;
  OCIServer *server = nullptr;
  OCISvcCtx *svc = nullptr;
  OCISession *session = nullptr;
  OCIStmt *stmt = nullptr;

  Handles()
  {
    OCIEnvCreate(&env, OCI_DEFAULT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&err), OCI_HTYPE_ERROR, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&server), OCI_HTYPE_SERVER, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&svc), OCI_HTYPE_SVCCTX, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&session), OCI_HTYPE_SESSION, 0, nullptr);
    OCIHandleAlloc(env, reinterpret_cast<void **>(&stmt), OCI_HTYPE_STMT, 0, nullptr);
  }
  ~Handles()
  {
    OCIHandleFree(stmt, OCI_HTYPE_STMT);
    OCIHandleFree(session, OCI_HTYPE_SESSION);
    OCIHandleFree(svc, OCI_HTYPE_SVCCTX);
    OCIHandleFree(server, OCI_HTYPE_SERVER);
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  std::string error() const
  {
    char text[1024] = "";
    sb4 code = 0;
    OCIErrorGet(err, 1, nullptr, &code, reinterpret_cast<OraText *>(text), sizeof text,
                OCI_HTYPE_ERROR);
    std::string out = text;
    while (!out.empty() && out.back() == '\n')
      out.pop_back();
    return out;
  }
};

// A password line read straight from standard input, byte by byte, so
// that no stream buffer keeps a copy and the statements after it stay
// unread; wiped when it goes.
class Password
{
public:
  ~Password()
  {
    explicit_bzero(text_.data(), text_.size());
  }

  // False when standard input ends before the line does or the line is
  // too long.
  bool read()
  {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
      std::cerr << "Password: " << std::flush;
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    size_t length = 0;
    bool ended = false;
    char c;
    while (length < text_.size() - 1 && ::read(STDIN_FILENO, &c, 1) == 1) {
      if (c == '\n') {
        ended = true;
        break;
      }
      text_[length++] = c;
    }
    if (terminal) {
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
      std::cerr << '\n';
    }
    if (length > 0 && text_[length - 1] == '\r')
      --length;
    length_ = length;
    return ended;
  }
  const char *data() const
  {
    return text_.data();
  }
  size_t size() const
  {
    return length_;
  }

private:
  std::vector<char> text_ = std::vector<char>(1024, '\0');
  size_t length_ = 0;
};

struct Login {
  std::string user, alias;
  Password password;
  bool external = false;
};

// USER[@ALIAS], or the administrator with external credentials. A
// password in the argument is refused (and wiped from it).
bool parse_login(int argc, char **argv, Login &login)
{
  if (argc < 2) {
    login.external = true;
    login.user = "VLM";
    return true;
  }
  if (std::strchr(argv[1], '/') != nullptr) {
    explicit_bzero(argv[1], std::strlen(argv[1]));
    std::cerr << "orasql: give the password on standard input, not in the arguments\n";
    return false;
  }
  std::string text = argv[1];
  const auto at = text.find('@');
  login.user = text.substr(0, at);
  if (at != std::string::npos)
    login.alias = text.substr(at + 1);
  if (!login.password.read()) {
    std::cerr << "orasql: no password for " << login.user << " on standard input\n";
    return false;
  }
  return true;
}

bool log_on(Handles &h, const Login &login)
{
  if (OCIServerAttach(h.server, h.err, reinterpret_cast<const OraText *>(login.alias.c_str()),
                      static_cast<sb4>(login.alias.size()), OCI_DEFAULT) != OCI_SUCCESS) {
    return false;
  }
  OCIAttrSet(h.svc, OCI_HTYPE_SVCCTX, h.server, 0, OCI_ATTR_SERVER, h.err);
  OCIAttrSet(h.session, OCI_HTYPE_SESSION, const_cast<char *>(login.user.c_str()),
             static_cast<ub4>(login.user.size()), OCI_ATTR_USERNAME, h.err);
  if (!login.external) {
    OCIAttrSet(h.session, OCI_HTYPE_SESSION, const_cast<char *>(login.password.data()),
               static_cast<ub4>(login.password.size()), OCI_ATTR_PASSWORD, h.err);
  }
  if (OCISessionBegin(h.svc, h.err, h.session, login.external ? OCI_CRED_EXT : OCI_CRED_RDBMS,
                      OCI_DEFAULT) != OCI_SUCCESS) {
    return false;
  }
  return OCIAttrSet(h.svc, OCI_HTYPE_SVCCTX, h.session, 0, OCI_ATTR_SESSION, h.err) == OCI_SUCCESS;
}

void print_rows(Handles &h)
{
  ub4 columns = 0;
  OCIAttrGet(h.stmt, OCI_HTYPE_STMT, &columns, nullptr, OCI_ATTR_PARAM_COUNT, h.err);
  std::vector<std::vector<char>> values(columns, std::vector<char>(kColumnBytes));
  std::vector<sb2> indicators(columns);
  for (ub4 c = 0; c < columns; ++c) {
    OCIDefine *define = nullptr;
    OCIDefineByPos(h.stmt, &define, h.err, c + 1, values[c].data(), kColumnBytes, SQLT_STR,
                   &indicators[c], nullptr, nullptr, OCI_DEFAULT);
  }
  sword status;
  while ((status = OCIStmtFetch(h.stmt, h.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT)) == OCI_SUCCESS ||
         status == OCI_SUCCESS_WITH_INFO) {
    std::string line;
    for (ub4 c = 0; c < columns; ++c) {
      if (c)
        line += '|';
      if (indicators[c] != -1)
        line += values[c].data();
    }
    std::cout << line << '\n';
  }
  if (status == OCI_ERROR)
    std::cout << h.error() << '\n';
}

void run(Handles &h, const std::string &sql)
{
  if (OCIStmtPrepare(h.stmt, h.err, reinterpret_cast<const OraText *>(sql.c_str()),
                     static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT) != OCI_SUCCESS) {
    std::cout << h.error() << '\n';
    return;
  }
  ub2 type = 0;
  OCIAttrGet(h.stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, h.err);
  const bool query = type == OCI_STMT_SELECT;
  if (OCIStmtExecute(h.svc, h.stmt, h.err, query ? 0 : 1, 0, nullptr, nullptr, OCI_DEFAULT) !=
      OCI_SUCCESS) {
    std::cout << h.error() << '\n';
    return;
  }
  if (query) {
    print_rows(h);
  } else if (type == OCI_STMT_INSERT || type == OCI_STMT_UPDATE || type == OCI_STMT_DELETE) {
    ub4 rows = 0;
    OCIAttrGet(h.stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, h.err);
    std::cout << rows << " rows\n";
  } else {
    std::cout << "ok\n";
  }
}

bool blank(const std::string &text)
{
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

constexpr const char *kHelp =
    "usage: orasql [USER[@ALIAS]]\n"
    "Runs Oracle SQL through the database call layer, in one session of the database\n"
    "the libpq settings name (PGHOST, PGPORT, PGDATABASE: `scripts/pg-cluster env`).\n"
    "  USER[@ALIAS]  log in as USER; the password is the first line of standard input\n"
    "                (asked for without echo on a terminal), never an argument. Without\n"
    "                USER: the administrator VLM with the cluster's own credentials.\n"
    "Standard input: statements, each ended by a line holding only \"/\".\n"
    "Answers, one per statement: a query's rows, one line each with the columns joined\n"
    "by \"|\" (NULL as nothing); \"N rows\" for INSERT, UPDATE and DELETE; \"ok\" for\n"
    "anything else; a failure's Oracle error on one line. Nothing is committed unless a\n"
    "COMMIT says so.\n"
    "Exit status: 0; 1 when the login fails; 2 for wrong arguments or no password.\n";

int main(int argc, char **argv)
{
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kHelp;
    return 0;
  }
  if (argc > 2) {
    std::cerr << "usage: orasql [USER[@ALIAS]] (the password on standard input; --help)\n";
    return 2;
  }
  Handles h;
  bool logged_on = false;
  {
    Login login;
    if (!parse_login(argc, argv, login))
      return 2;
    logged_on = log_on(h, login);
  }
  if (!logged_on) {
    std::cerr << h.error() << '\n';
    return 1;
  }

  std::string statement, line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line == "/") {
      if (!blank(statement))
        run(h, statement);
      statement.clear();
    } else {
      statement += line + '\n';
    }
  }
  if (!blank(statement))
    run(h, statement);

  OCITransRollback(h.svc, h.err, OCI_DEFAULT);
  OCISessionEnd(h.svc, h.err, h.session, OCI_DEFAULT);
  OCIServerDetach(h.server, h.err, OCI_DEFAULT);
  return 0;
}
