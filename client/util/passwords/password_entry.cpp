// Password entry from the terminal without echo.
#include "vlm_password.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace
{

constexpr tcflag_t kept_local_flags = 0x100;
constexpr char ctrl_c = 3;

} // namespace

extern "C" int32_t S_read_password(char *buffer, int32_t size)
{
  if (buffer == nullptr || size <= 0)
    return 0;
  if (fgets(buffer, size, stdin) == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  size_t length = strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\n') {
    buffer[--length] = '\0';
  } else {
    // The rest of a longer line is dropped, not left for the next read.
    int c;
    do
      c = getchar();
    while (c != '\n' && c != EOF);
  }
  return static_cast<int32_t>(length);
}

extern "C" int32_t VLS_get_password(char *buffer, int32_t maximum)
{
  fflush(stdout);
  struct termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0)
    return S_read_password(buffer, maximum);
  struct termios raw = saved;
  raw.c_lflag &= kept_local_flags; // no echo, no line editing, no signal keys
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0)
    return S_read_password(buffer, maximum);

  int32_t count = 0;
  char byte = 0;
  while (count < maximum) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR)
      continue; // a signal is no end of input
    if (got != 1)
      break;
    buffer[count++] = byte;
    if (byte == ctrl_c || byte == '\n')
      break;
  }

  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved) != 0) {
    fputs("Couldn't reset console mode\n", stderr);
    return -1;
  }
  if (count == 0) {
    if (maximum > 0)
      buffer[0] = '\0';
    return 0;
  }
  if (buffer[count - 1] == ctrl_c) {
    memset(buffer, 0, static_cast<size_t>(count));
    fputs("\nQuit\n", stdout);
    return -1;
  }
  // The newline, or the last byte when the buffer is full, makes room for
  // the terminating zero; input that ended early keeps all it gave.
  if (buffer[count - 1] == '\n' || count == maximum)
    --count;
  buffer[count] = '\0';
  return count;
}
