#include "processes.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>

namespace load
{

std::vector<pid_t> children_of(pid_t parent)
{
  std::vector<pid_t> children;
  DIR *proc = opendir("/proc");
  if (proc == nullptr)
    return children;
  while (const dirent *entry = readdir(proc)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
      continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 4 > line.size())
      continue;
    const long ppid = std::strtol(line.c_str() + close + 4, nullptr, 10);
    if (ppid == parent)
      children.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
  }
  closedir(proc);
  return children;
}

int64_t resident_kb(pid_t pid)
{
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::atoll(line.c_str() + 6);
  }
  return 0;
}

} // namespace load
