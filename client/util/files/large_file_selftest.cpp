// Self-test of the large-file operations for support staff: writes, seeks,
// reads back and measures two files in the working folder.
#include "vlm_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr const char *kRawFile = "./lfile64.test";
constexpr const char *kStreamFile = "./lfile.test";
constexpr int kLines = 10;

void heading(FILE *out, const char *step)
{
  fprintf(out, "\n--- %s\n", step);
}

void failure(FILE *out, const char *what)
{
  fprintf(out, "    %s failed: LF_errno = %d (%s)\n", what, LF_errno, strerror(LF_errno));
}

bool write_raw_file(FILE *out)
{
  heading(out, "64-bit open and write");
  int fd = open(kRawFile, O_WRONLY | O_CREAT | O_TRUNC | O_LARGEFILE, 0600);
  if (fd < 0) {
    fprintf(out, "Unable to write 64bit file \"%s\"\n", kRawFile);
    return false;
  }
  const char line[] = "64-bit open test\n";
  if (write(fd, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1))
    fprintf(out, "    write failed: errno = %d (%s)\n", errno, strerror(errno));
  close(fd);
  fprintf(out, "    wrote \"%s\"\n", kRawFile);
  return true;
}

bool write_stream_file(FILE *out, int64_t position)
{
  heading(out, "large file write");
  FILE *f = VLS_lfopen(kStreamFile, "w+");
  if (f == nullptr) {
    fprintf(out, "Unable to write large file \"%s\"\n", kStreamFile);
    return false;
  }
  fprintf(f, "%hd %d %f %f\n", static_cast<short>(-16), 32, 32.5f, 64.25);

  heading(out, "set and get position");
  if (VLS_lfsetpos(f, position) != 0)
    failure(out, "VLS_lfsetpos");
  int64_t reached = -1;
  if (VLS_lfgetpos(f, &reached) != 0)
    failure(out, "VLS_lfgetpos");
  fprintf(out, "    asked for %lld, at %lld\n", static_cast<long long>(position),
          static_cast<long long>(reached));

  heading(out, "write lines at the position");
  for (int i = kLines; i >= 1; --i)
    fprintf(f, "%3d-th line from the end\n", i);
  int64_t end = 0;
  if (VLS_lfgetpos(f, &end) != 0 || VLS_lfsetpos(f, end - 14) != 0)
    failure(out, "stepping back");
  fputs("\n\nStart lines\n\n", f);
  if (VLS_lfclose(f) != 0)
    failure(out, "VLS_lfclose");
  return true;
}

bool read_stream_file(FILE *out, int64_t position)
{
  heading(out, "large file read");
  FILE *f = VLS_lfopen(kStreamFile, "r");
  if (f == nullptr) {
    fprintf(out, "Unable to read large file \"%s\"\n", kStreamFile);
    return false;
  }
  short s = 0;
  int i = 0;
  float single = 0;
  double dbl = 0;
  if (fscanf(f, "%hd %d %f %lf", &s, &i, &single, &dbl) == 4)
    fprintf(out, "    read back %hd %d %f %f\n", s, i, single, dbl);
  else
    fprintf(out, "    the numbers could not be read back\n");

  if (VLS_lfsetpos(f, position) != 0)
    failure(out, "VLS_lfsetpos");
  char line[128];
  int lines = 0;
  while (fgets(line, sizeof line, f) != nullptr) {
    fprintf(out, "    %s", line);
    ++lines;
  }
  fprintf(out, "    %d lines read\n", lines);
  if (VLS_lfclose(f) != 0)
    failure(out, "VLS_lfclose");
  return true;
}

void report_size(FILE *out)
{
  heading(out, "file size");
  struct stat info;
  if (VLS_lfstat(kStreamFile, &info) != 0) {
    failure(out, "VLS_lfstat");
    return;
  }
  const double bytes = static_cast<double>(info.st_size);
  fprintf(out, "    %lld bytes, %.3f MB, %.3f GB\n", static_cast<long long>(info.st_size),
          bytes / (1024.0 * 1024.0), bytes / (1024.0 * 1024.0 * 1024.0));
}

} // namespace

extern "C" int VLS_lftest(FILE *out, uint32_t position_low, uint32_t position_high)
{
  const int64_t position =
      static_cast<int64_t>((static_cast<uint64_t>(position_high) << 32) | position_low);
  VLS_lfenv_dump(out);
  bool ran =
      write_raw_file(out) && write_stream_file(out, position) && read_stream_file(out, position);
  if (ran)
    report_size(out);
  VLS_lfunlink(kRawFile);
  VLS_lfunlink(kStreamFile);
  return ran ? 0 : -1;
}
