// The growable text buffer.
#include "le_buffer.h"

#include "le_trace.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

constexpr const char *LABEL = "ssa/location/LocationEngine/Utils";
constexpr int32_t FIRST_CAPACITY = 256;

// Room for `more` characters and the NUL.
bool make_room(Buffer *buffer, size_t more)
{
  const size_t needed = static_cast<size_t>(buffer->length) + more + 1;
  if (needed <= static_cast<size_t>(buffer->capacity))
    return true;
  size_t capacity = buffer->capacity > 0 ? static_cast<size_t>(buffer->capacity) : FIRST_CAPACITY;
  while (capacity < needed)
    capacity *= 2;
  if (capacity > static_cast<size_t>(INT32_MAX))
    return false;
  char *text = static_cast<char *>(realloc(buffer->text, capacity));
  if (text == nullptr)
    return false;
  buffer->text = text;
  buffer->capacity = static_cast<int32_t>(capacity);
  return true;
}

} // namespace

extern "C" int32_t Buffer_create(Buffer **out)
{
  if (out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "out", -65);
  *out = static_cast<Buffer *>(malloc(sizeof(Buffer)));
  if (*out == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "malloc(sizeof(Buffer))", -12);
  Buffer_init(*out);
  return 0;
}

extern "C" void Buffer_init(Buffer *buffer)
{
  if (buffer == nullptr)
    return;
  buffer->text = nullptr;
  buffer->capacity = 0;
  buffer->length = 0;
}

extern "C" int32_t Buffer_add_span(Buffer *buffer, const char *begin, const char *end)
{
  if (buffer == nullptr || begin == nullptr || end == nullptr || end < begin)
    return le::trace_failed_check(LABEL, __LINE__, "buffer && begin <= end", -65);
  const auto added = static_cast<size_t>(end - begin);
  if (!make_room(buffer, added))
    return le::trace_failed_check(LABEL, __LINE__, "make_room(buffer)", -12);
  memcpy(buffer->text + buffer->length, begin, added);
  buffer->length += static_cast<int32_t>(added);
  buffer->text[buffer->length] = '\0';
  return 0;
}

extern "C" int32_t Buffer_add(Buffer *buffer, const char *text)
{
  if (text == nullptr)
    return le::trace_failed_check(LABEL, __LINE__, "text", -65);
  return Buffer_add_span(buffer, text, text + strlen(text));
}

extern "C" const char *Buffer_get(const Buffer *buffer)
{
  return buffer != nullptr && buffer->text != nullptr ? buffer->text : "";
}

extern "C" void Buffer_reset(Buffer *buffer)
{
  if (buffer == nullptr)
    return;
  buffer->length = 0;
  if (buffer->text != nullptr)
    buffer->text[0] = '\0';
}

extern "C" void Buffer_done(Buffer *buffer)
{
  if (buffer == nullptr)
    return;
  free(buffer->text);
  Buffer_init(buffer);
}

extern "C" void Buffer_free(Buffer *buffer)
{
  Buffer_done(buffer);
  free(buffer);
}
