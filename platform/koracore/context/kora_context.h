// The context record, allocation through the caller's callbacks, and the
// reading of rule files line by line.
#ifndef KORA_CONTEXT_H
#define KORA_CONTEXT_H

#include "kora.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

struct KORA_LIB {
  KORA_CALLBACK callbacks[KORA_CB_COUNT];
  void *client_data;
};

namespace kora
{

// A zero-filled block from the allocation callback, else from calloc.
void *allocate(KORA_LIB *lib, std::size_t size);
void release(KORA_LIB *lib, void *block);

// An object of T made in a block of `lib`; NULL when out of memory.
template <class T, class... Args> T *make(KORA_LIB *lib, Args &&...args)
{
  void *block = allocate(lib, sizeof(T));
  if (block == nullptr)
    return nullptr;
  try {
    return new (block) T(std::forward<Args>(args)...);
  } catch (...) {
    release(lib, block);
    return nullptr;
  }
}

template <class T> void destroy(KORA_LIB *lib, T *object)
{
  if (object == nullptr)
    return;
  object->~T();
  release(lib, object);
}

// The lines of a rule file, without line ends and cut at the first ";".
// KORA_OK; KORA_ERR_OPEN when it cannot be opened; KORA_ERR_SYNTAX for a
// line longer than KORA_MAX_LINE characters.
int32_t read_rule_lines(KORA_LIB *lib, const char *file, std::vector<std::string> &lines);

// Splits at blanks and tabs.
std::vector<std::string> split_tokens(const std::string &line);

// A whole token read as a decimal number with "." as the decimal mark,
// whatever the process's locale.
bool parse_number(const std::string &token, double *out);
// A whole token of digits (1 to 9 of them).
bool parse_count(const std::string &token, int32_t *out);

std::string upper(std::string text);
std::string trim(const std::string &text);
bool equal_ignoring_case(const std::string &a, const std::string &b);

} // namespace kora

#endif
