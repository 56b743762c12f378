// Standard I/O calls that leave the errno of their last failure in LF_errno.
#include "vlm_files.h"

#include <cerrno>
#include <unistd.h>

extern "C" {
int32_t LF_errno = 0;
}

namespace
{

void keep_errno()
{
  LF_errno = errno;
}

// Runs `call` with errno cleared; keeps errno when `failed` says so or the
// call left errno set.
template <typename Call, typename Failed> auto tracked(Call call, Failed failed)
{
  errno = 0;
  auto result = call();
  if (failed(result) || errno != 0)
    keep_errno();
  return result;
}

bool nonzero(int result)
{
  return result != 0;
}

} // namespace

extern "C" FILE *VLS_lfopen(const char *path, const char *mode)
{
  FILE *stream = fopen(path, mode);
  if (stream == nullptr)
    keep_errno();
  return stream;
}

extern "C" int VLS_lfclose(FILE *stream)
{
  return tracked([&] { return fclose(stream); }, nonzero);
}

extern "C" int VLS_lfflush(FILE *stream)
{
  return tracked([&] { return fflush(stream); }, nonzero);
}

extern "C" int VLS_lfileno(FILE *stream)
{
  return tracked([&] { return fileno(stream); }, [](int fd) { return fd == -1; });
}

extern "C" int VLS_lfstat(const char *path, struct stat *info)
{
  return tracked([&] { return stat(path, info); }, nonzero);
}

extern "C" int VLS_lfunlink(const char *path)
{
  return tracked([&] { return unlink(path); }, nonzero);
}

extern "C" int VLS_lfsetpos(FILE *stream, int64_t position)
{
  return tracked([&] { return fseeko(stream, static_cast<off_t>(position), SEEK_SET); }, nonzero);
}

extern "C" int VLS_lfgetpos(FILE *stream, int64_t *position)
{
  return tracked(
      [&] {
        off_t offset = ftello(stream);
        if (offset < 0)
          return -1;
        *position = static_cast<int64_t>(offset);
        return 0;
      },
      nonzero);
}

extern "C" void VLS_lfrewind(FILE *stream)
{
  errno = 0;
  rewind(stream);
  if (errno != 0)
    keep_errno();
}

extern "C" size_t VLS_lfwrite(const void *data, size_t size, size_t count, FILE *stream)
{
  if (size == 0 || count == 0)
    return 0;
  errno = 0;
  size_t written = fwrite(data, size, count, stream);
  if (written == 0)
    keep_errno();
  return written;
}

extern "C" size_t VLS_lfread(void *data, size_t size, size_t count, FILE *stream)
{
  if (size == 0 || count == 0)
    return 0;
  size_t read = fread(data, size, count, stream);
  if (read == 0)
    keep_errno();
  return read;
}

extern "C" int VLS_lfputc(int character, FILE *stream)
{
  return fputc(character, stream);
}

extern "C" int VLS_lfgetc(FILE *stream)
{
  return fgetc(stream);
}

extern "C" void VLS_lfclearerr(FILE *stream)
{
  clearerr(stream);
}

extern "C" int VLS_lfeof(FILE *stream)
{
  return feof(stream);
}

extern "C" int VLS_lferror(FILE *stream)
{
  return ferror(stream);
}

extern "C" int32_t VLS_lfgetLastError(void)
{
  keep_errno();
  return LF_errno;
}

extern "C" int VLS_lfenv_dump(FILE *stream)
{
  fputs(" _LARGEFILE_IO_ is defined\n", stream);
  fputs("\n Platform: LINUX \n", stream);
  fputs("  __USE_FILE_OFFSET64 not defined \n", stream);
  fputs("  __USE_LARGEFILE64 not defined \n", stream);
  return 0;
}
