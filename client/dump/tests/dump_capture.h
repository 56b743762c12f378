// Helpers for tests of what record dumps and printers write to a stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// Captures what a dump prints to the stream it is given.
template <typename Dump> std::string printed(Dump dump)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *stream = open_memstream(&text, &size);
  dump(stream);
  fclose(stream);
  std::string result(text, size);
  free(text);
  return result;
}

inline bool holds(const std::string &text, const std::string &part)
{
  return text.find(part) != std::string::npos;
}

// A time as the dumps print it: the C library's "%c" in local time.
inline std::string local_time(time_t seconds)
{
  struct tm local {
  };
  localtime_r(&seconds, &local);
  char text[64];
  strftime(text, sizeof text, "%c", &local);
  return text;
}
