#include "client/connect_target.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlmoci {
namespace {

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

bool same_alias(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool from_environment(std::string_view alias, std::string& conninfo) {
  std::string variable = "VLM_PGCONNECT_";
  for (char c : alias) {
    variable += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
  }
  const char* value = std::getenv(variable.c_str());
  if (!value) return false;
  conninfo = value;
  return true;
}

// The whole file when it is a regular one: a pipe is not waited on and a
// device is not read without end.
bool read_regular_file(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  char chunk[4096];
  ssize_t got = 0;
  while (ok && (got = read(fd, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<size_t>(got));
  }
  close(fd);
  return ok && got == 0;
}

bool from_file(std::string_view alias, std::string& conninfo) {
  const char* home = std::getenv("VLMHOME");
  if (!home || !*home) return false;
  std::string text;
  if (!read_regular_file(std::string(home) + "/etc/pgconnect.conf", text)) return false;
  std::istringstream file(text);
  std::string line;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (same_alias(trim(line.substr(0, equals)), alias)) {
      conninfo = trim(line.substr(equals + 1));
      return true;
    }
  }
  return false;
}

}  // namespace

OraError resolve_connect_string(std::string_view connect_string, ConnectTarget& target) {
  target.settings.clear();
  std::string alias = trim(connect_string);
  if (alias.empty()) {
    const char* two_task = std::getenv("TWO_TASK");
    alias = two_task ? trim(two_task) : std::string();
  }
  if (alias.empty()) return {};

  std::string conninfo;
  if (!from_environment(alias, conninfo) && !from_file(alias, conninfo)) {
    return ora_error(12154);
  }
  char* message = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
      PQconninfoParse(conninfo.c_str(), &message), PQconninfoFree);
  if (message) PQfreemem(message);
  if (!options) return ora_error(12154);
  for (auto* option = options.get(); option->keyword; ++option) {
    if (!option->val) continue;
    std::string_view keyword = option->keyword;
    if (keyword == "password" || keyword == "user") return ora_error(12154);
    target.settings.emplace_back(option->keyword, option->val);
  }
  return {};
}

}  // namespace vlmoci
