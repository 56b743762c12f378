// The diagnostic log of an instance, written only while it is verbose.
#include "instance/instance_record.h"

#include "le_env.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace
{

// Characters of the values read from the environment, with the NUL.
constexpr int32_t VERBOSE_VALUE_SIZE = 256;
constexpr int32_t ERRLOG_VALUE_SIZE = 512;
// Characters a _Error line is cut to, with the NUL.
constexpr int32_t LOG_LINE_SIZE = 4096;

bool write_all(int fd, const std::string &text)
{
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written <= 0)
      return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The header of an instance's first lines: the local time between two
// rows of 66 "#".
std::string log_header()
{
  const std::string rule(66, '#');
  const time_t now = time(nullptr);
  struct tm local;
  char when[64] = "\n";
  if (localtime_r(&now, &local) != nullptr)
    asctime_r(&local, when);
  char header[256];
  snprintf(header, sizeof header, "%s\n%45s%s\n", rule.c_str(), when, rule.c_str());
  return header;
}

} // namespace

extern "C" int32_t LE_instance_check_verbose(LE_INSTANCE *instance)
{
  if (instance == nullptr)
    return 0;
  if (instance->verbose == 0 && instance->log_file_name[0] == '\0') {
    char value[VERBOSE_VALUE_SIZE];
    if (get_environment_variable(LE_VERBOSE_VARIABLE, value, sizeof value) == 0 &&
        (strcasecmp(value, "TRUE") == 0 || strcmp(value, "1") == 0))
      instance->verbose = 1;
  }
  return instance->verbose;
}

extern "C" const char *LE_instance_get_error_file_name(LE_INSTANCE *instance)
{
  if (instance == nullptr)
    return "";
  if (instance->log_file_name[0] != '\0' || instance->log_started != 0)
    return instance->log_file_name;
  char errlog[ERRLOG_VALUE_SIZE];
  char home[2];
  if (get_environment_variable(LE_ERRLOG_VARIABLE, errlog, sizeof errlog) == 0 && errlog[0] != '\0')
    snprintf(instance->log_file_name, sizeof instance->log_file_name, "%s", errlog);
  else if (get_environment_variable("VLMHOME", home, sizeof home) == 0)
    expand_environment_variables("$VLMHOME/etc/" LE_ERRLOG_FILE, instance->log_file_name,
                                 sizeof instance->log_file_name);
  if (instance->log_file_name[0] == '\0')
    snprintf(instance->log_file_name, sizeof instance->log_file_name, "%s", LE_ERRLOG_FILE);
  return instance->log_file_name;
}

extern "C" int32_t LE_error_log(LE_INSTANCE *instance, const char *text)
{
  if (instance == nullptr || text == nullptr || LE_instance_check_verbose(instance) == 0)
    return 0;
  const char *path = LE_instance_get_error_file_name(instance);
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return 0;
  std::string lines;
  if (instance->log_started == 0) {
    lines = log_header();
    instance->log_started = 1;
  }
  lines += text;
  write_all(fd, lines);
  close(fd);
  return 0;
}

extern "C" void _VError(const char *format, va_list arguments)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_find_active_instance(&instance) != 0 || LE_instance_check_verbose(instance) == 0)
    return;
  char line[LOG_LINE_SIZE];
  vsnprintf(line, sizeof line, format, arguments);
  LE_error_log(instance, line);
}

extern "C" void _Error(const char *format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  _VError(format, arguments);
  va_end(arguments);
}
