// The process's peak resident size, for tests that check a reader takes
// no memory for data that never came.
#ifndef VLM_TESTS_SUPPORT_PEAK_MEMORY_H
#define VLM_TESTS_SUPPORT_PEAK_MEMORY_H

#include <cstdint>
#include <fstream>
#include <string>

// Sets the peak back to the current resident size. Where the kernel does
// not allow it, growth above the earlier peak still shows.
inline void vlm_reset_peak_memory()
{
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// The peak resident size in kB since the last reset; -1 when unknown.
inline int64_t vlm_peak_memory_kb()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stoll(line.substr(6));
  return -1;
}

#endif
