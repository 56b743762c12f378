// A program the worker start tests run: it writes its arguments, one a
// line and an empty line after them, into the server-to-client FIFO (its
// last argument), then ends with the status its first argument names
// ("exit=N"), or, with the first argument "wait", waits for a signal.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
  if (argc < 2)
    return 2;
  std::string text;
  for (int i = 1; i < argc; ++i)
    text += std::string(argv[i]) + "\n";
  text += "\n";
  const int fifo = open(argv[argc - 1], O_WRONLY);
  if (fifo < 0 || write(fifo, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    return 2;
  close(fifo);
  if (std::strcmp(argv[1], "wait") == 0) {
    pause();
    return 0;
  }
  return std::strncmp(argv[1], "exit=", 5) == 0 ? std::atoi(argv[1] + 5) : 0;
}
