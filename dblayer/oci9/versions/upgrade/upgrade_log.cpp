#include "versions/upgrade/upgrade_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{

FILE *upgrade_log = nullptr;

FILE *open_appending(const std::string &path)
{
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return nullptr;
  FILE *file = fdopen(fd, "a");
  if (!file)
    close(fd);
  return file;
}

std::string local_time()
{
  const time_t now = time(nullptr);
  struct tm calendar = {};
  localtime_r(&now, &calendar);
  char text[64];
  if (strftime(text, sizeof text, "%c", &calendar) == 0)
    text[0] = '\0';
  return text;
}

} // namespace

void S_create_upgrade_log(int32_t global, const VL_RELEASE &release)
{
  if (upgrade_log && upgrade_log != stderr)
    std::fclose(upgrade_log);
  upgrade_log = nullptr;
  const char *home = std::getenv("VLMHOME");
  if (home && home[0] != '\0')
    upgrade_log = open_appending(std::string(home) + "/etc/upgrade.log");
  if (!upgrade_log)
    upgrade_log = open_appending("upgrade.log");
  if (!upgrade_log) {
    upgrade_log = stderr;
    S_printf_upgrade("Unable to create upgrade.log, reporting to stderr instead.\n\n");
  }
  S_printf_upgrade("Upgrading instance to Velmor %s\n", "9.1");
  S_printf_upgrade("Old Release:    %d.%d.%d (%d)\n", release.major, release.minor, release.bug,
                   release.release);
  S_printf_upgrade("VLMHOME:        %s\n", home && home[0] != '\0' ? home : "(unknown)");
  S_printf_upgrade("Upgrade Type:   %s\n", global ? "instance" : "schema");
  S_printf_upgrade("Upgrade Start:  %s\n\n", local_time().c_str());
}

int32_t S_printf_upgrade(const char *format, ...)
{
  FILE *out = upgrade_log ? upgrade_log : stderr;
  va_list values;
  va_start(values, format);
  const int written = std::vfprintf(out, format, values);
  va_end(values);
  if (written < 0 || std::fflush(out) != 0)
    return -1;
  return 0;
}

void S_close_upgrade_log()
{
  S_printf_upgrade("\nUpgrade Finish: %s\n", local_time().c_str());
  if (upgrade_log && upgrade_log != stderr)
    std::fclose(upgrade_log);
  upgrade_log = nullptr;
}
