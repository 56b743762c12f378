#include "hub_log.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "vlm_fdio.h"

namespace
{

std::mutex mutex;
int descriptor = -1;

constexpr size_t quoted_length = 64;

} // namespace

void hub_log_open(const std::string &home, const std::string &service)
{
  if (service.find('/') != std::string::npos || service.find("..") != std::string::npos)
    return;
  const std::string path = home + "/etc/vlmhub_" + service + ".log";
  const int opened =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  std::lock_guard lock(mutex);
  descriptor = opened;
}

void hub_log_close()
{
  std::lock_guard lock(mutex);
  if (descriptor >= 0)
    close(descriptor);
  descriptor = -1;
}

void hub_log(const std::string &text)
{
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char stamp[32] = "";
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
  const std::string line = stamp + text + "\n";
  std::lock_guard lock(mutex);
  if (descriptor >= 0)
    CH_writen(descriptor, line.data(), static_cast<int>(line.size()));
}

std::string hub_log_quote(const char *text)
{
  std::string quoted;
  for (const char *at = text ? text : ""; *at && quoted.size() < quoted_length; ++at)
    quoted += *at >= ' ' && *at <= '~' ? *at : '?';
  return quoted;
}
