// vlm_fuzz_seeds <target> <folder>: writes the target's seed inputs into
// <folder>, which must exist and be empty (scripts/fuzz --seeds prepares
// it). Exit status 2 when the target has no seed writer.
#include "common/seed_corpus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TARGET FOLDER\n", argv[0]);
    return 1;
  }
  vlm_fuzz::SeedWriter writer = vlm_fuzz::seed_writer(argv[1]);
  if (writer == nullptr)
    return 2;
  vlm_fuzz::Seeds seeds;
  writer(seeds);
  for (const auto &[name, bytes] : seeds.inputs()) {
    const std::string path = std::string(argv[2]) + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        close(fd) != 0) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(errno));
      return 1;
    }
  }
  std::printf("%s: %zu seeds\n", argv[1], seeds.inputs().size());
  return 0;
}
