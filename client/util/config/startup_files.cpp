// Readers of the environment-initialisation and services files.
#include "vlm_env.h"
#include "vlm_etc_files.h"
#include "vlm_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace
{

constexpr int line_size = VLS_ETC_LINE_MAX + 1;

struct FileCloser {
  void operator()(FILE *file) const
  {
    fclose(file);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// <home>/etc/<name>, joined as VLS_pathcat joins.
std::string etc_path(const char *home, const std::string &name)
{
  std::string path(home != nullptr ? home : "");
  for (const std::string &component : {std::string("etc"), name}) {
    if (path.empty() || path.back() != '/')
      path += '/';
    path += component;
  }
  return path;
}

// The next line, cut to the buffer; the rest of a longer line is skipped so
// that it is never read as a line of its own.
bool read_line(char (&line)[line_size], FILE *file)
{
  if (fgets(line, sizeof line, file) == nullptr)
    return false;
  if (strchr(line, '\n') == nullptr) {
    int c;
    do
      c = fgetc(file);
    while (c != '\n' && c != EOF);
  }
  return true;
}

bool is_comment(const char *line)
{
  return line[0] == '#' || strncmp(line, "/*", 2) == 0 || line[0] == '\0' || line[0] == '\n';
}

// Applies one "set" or "unset" line; 1 when a variable was set, else 0.
int apply_line(const char *line, bool echo)
{
  char command[line_size];
  char argument[line_size];
  if (sscanf(line, "%1023s %1023s", command, argument) != 2)
    return 0;
  if (strcasecmp(command, "set") == 0) {
    // NAME=VALUE; the environment keeps its own copy.
    char *equals = strchr(argument, '=');
    if (equals == nullptr || equals == argument)
      return 0;
    *equals = '\0';
    if (VLS_setenv(argument, equals + 1) != 0)
      return 0;
    if (echo)
      fputs(line, stderr);
    return 1;
  }
  if (strcasecmp(command, "unset") == 0) {
    VLS_unsetenv(argument);
    if (echo)
      fputs(line, stderr);
  }
  return 0;
}

} // namespace

extern "C" int32_t Etc_dbinit_set(const char *home, const char *service, int32_t echo_flag)
{
  const bool echo = echo_flag != 0 || VLS_getenv("VLMDBECHO") != nullptr;
  // A service name with a slash would name a file outside "etc".
  const std::string name(service != nullptr ? service : "");
  std::string path = etc_path(home, "dbinit_" + name + ".vlm");
  File file(name.find('/') == std::string::npos ? fopen(path.c_str(), "r") : nullptr);
  if (!file) {
    path = etc_path(home, "dbinit.vlm");
    file.reset(fopen(path.c_str(), "r"));
  }
  if (!file)
    return -1;
  // What the file sets reaches the listener program's environment: the
  // file and its folder must be as safe from others as the program.
  struct stat info {
  };
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) ||
      VLS_safe_from_others(&info) == 0 || stat(etc_path(home, "").c_str(), &info) != 0 ||
      VLS_safe_from_others(&info) == 0) {
    fprintf(stderr,
            "%s is not used: it or its folder belongs to another user or others may "
            "write it.\n",
            path.c_str());
    return -1;
  }
  if (echo)
    fprintf(stderr, "\nReading %s:\n\n", path.c_str());

  int32_t count = 0;
  char line[line_size];
  while (read_line(line, file.get())) {
    if (is_comment(line))
      continue;
    count += apply_line(line, echo);
  }
  if (echo)
    fputc('\n', stderr);
  return count;
}

extern "C" int32_t Etc_service_get(const char *home, char *service)
{
  File file(fopen(etc_path(home, "services.vlm").c_str(), "r"));
  if (!file)
    return -1;
  char line[line_size];
  while (read_line(line, file.get())) {
    if (is_comment(line))
      continue;
    if (sscanf(line, "%1023s", service) == 1)
      return 0;
  }
  return -1;
}
