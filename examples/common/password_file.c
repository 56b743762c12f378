#define _DEFAULT_SOURCE /* explicit_bzero */
#include "password_file.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* What makes the open file unfit to hold a password, or NULL. */
static const char *unsafe(int fd)
{
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    return "is not a regular file";
  if (info.st_uid != geteuid())
    return "belongs to another user";
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return "may be used by other users (chmod 600 it)";
  return NULL;
}

const char *read_password_file(const char *path, char password[PASSWORD_SIZE])
{
  memset(password, 0, PASSWORD_SIZE);
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return "cannot be opened";
  /* Room for the longest password, its line end and one more character,
   * which tells a longer line. */
  char line[PASSWORD_SIZE + 2];
  const char *fault = unsafe(fd);
  ssize_t got = 0;
  if (fault == NULL && (got = read(fd, line, sizeof line)) < 0)
    fault = "cannot be read";
  close(fd);
  if (fault == NULL) {
    size_t length = 0;
    while (length < (size_t)got && line[length] != '\n' && line[length] != '\r')
      ++length;
    if (length == 0)
      fault = "holds no password on its first line";
    else if (length >= PASSWORD_SIZE)
      fault = "holds a password longer than 31 characters";
    else if (memchr(line, '\0', length) != NULL)
      fault = "holds a NUL byte in its password";
    else
      memcpy(password, line, length);
  }
  explicit_bzero(line, sizeof line);
  return fault;
}
