// Whether any writable memory of the process still holds some bytes: for
// tests that secrets do not linger. The bytes are given masked (each one
// XOR kScanMask) so the search itself keeps no plain copy; memory is read
// through /proc/self/mem, beside the sanitizers, and mappings larger than
// 64 MiB (the sanitizers' shadow) are passed over.
#ifndef VLM_TRANSPORT_TESTS_MEMORY_SCAN_H
#define VLM_TRANSPORT_TESTS_MEMORY_SCAN_H

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

constexpr unsigned char kScanMask = 0x5a;

inline bool process_memory_holds(const std::vector<unsigned char> &masked)
{
  std::ifstream maps("/proc/self/maps");
  const int mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0 || masked.empty())
    return false;
  std::vector<unsigned char> chunk(1 << 20);
  bool found = false;
  for (std::string line; !found && std::getline(maps, line);) {
    uint64_t from = 0, to = 0;
    char perms[5] = "";
    if (std::sscanf(line.c_str(), "%" SCNx64 "-%" SCNx64 " %4s", &from, &to, perms) != 3 ||
        perms[0] != 'r' || perms[1] != 'w' || to - from > (uint64_t{64} << 20))
      continue;
    // Reads overlap by the needle's length so a match across chunks counts.
    for (uint64_t at = from; !found && at < to;) {
      const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), to - at));
      const ssize_t got = pread(mem, chunk.data(), want, static_cast<off_t>(at));
      if (got <= 0)
        break;
      const unsigned char first = masked[0] ^ kScanMask;
      const size_t starts = static_cast<size_t>(got) >= masked.size()
                                ? static_cast<size_t>(got) - masked.size() + 1
                                : 0;
      const unsigned char *end = chunk.data() + starts;
      for (const unsigned char *p = chunk.data(); !found && p < end; ++p) {
        p = static_cast<const unsigned char *>(std::memchr(p, first, static_cast<size_t>(end - p)));
        if (p == nullptr)
          break;
        size_t j = 1;
        while (j < masked.size() && (p[j] ^ kScanMask) == masked[j])
          ++j;
        found = j == masked.size();
      }
      if (static_cast<size_t>(got) <= masked.size() || at + static_cast<uint64_t>(got) >= to)
        break;
      at += static_cast<uint64_t>(got) - masked.size() + 1;
    }
  }
  close(mem);
  return found;
}

#endif
