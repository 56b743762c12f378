// UTF-16 strings over the ICU common library. The interface speaks of
// 16-bit units; ICU of UChar, the same units under another type.
#include "vlm_ustring.h"

#include "runtime/scratch_buffer.h"

#include <cstdio>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utypes.h>

namespace
{

constexpr VL_ERROR_CODE kBufferTooSmall = -393;  // "The destination string buffer is too small"
constexpr VL_ERROR_CODE kConversionError = -394; // "Codepage conversion error"
constexpr VL_ERROR_CODE kNullArgument = -65;

// The interface's units as ICU's and back.
const UChar *as_uchar(const uint16_t *text)
{
  return reinterpret_cast<const UChar *>(text);
}

UChar *as_uchar(uint16_t *text)
{
  return reinterpret_cast<UChar *>(text);
}

uint16_t *as_units(const UChar *text)
{
  return const_cast<uint16_t *>(reinterpret_cast<const uint16_t *>(text));
}

// Narrow text up to this many characters is widened on the stack.
constexpr size_t kInlineCharacters = 150;

// A narrow operand widened to UTF-16: its first `length` characters.
// data() is null when the heap cannot supply the buffer.
class Widened
{
public:
  Widened(const char *text, size_t length) : buffer_(2 * length + 2)
  {
    if (buffer_.data() != nullptr) {
      u_uastrncpy(buffer_.data(), text, static_cast<int32_t>(length));
      buffer_.data()[length] = 0;
    }
  }

  const UChar *data() const
  {
    return buffer_.data();
  }

private:
  ScratchBuffer<UChar, 2 * kInlineCharacters + 2> buffer_;
};

// How many characters of text a count of n takes.
size_t counted(const char *text, int32_t n)
{
  return n < 1 ? 0 : strnlen(text, static_cast<size_t>(n));
}

using CaseMapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *,
                                UErrorCode *);

VL_ERROR_CODE map_case(CaseMapping mapping, const char *name, uint16_t *dest, int32_t *capacity,
                       const uint16_t *source)
{
  if (capacity == nullptr || source == nullptr || (dest == nullptr && *capacity != 0)) {
    return kNullArgument;
  }
  UErrorCode error = U_ZERO_ERROR;
  const int32_t needed = mapping(as_uchar(dest), *capacity, as_uchar(source), -1, "", &error);
  if (error == U_BUFFER_OVERFLOW_ERROR || (U_SUCCESS(error) && needed >= *capacity)) {
    *capacity = needed + 1;
    return kBufferTooSmall;
  }
  if (U_FAILURE(error)) {
    std::fprintf(stderr, "%s conversion error %s\n", name, u_errorName(error));
    return kConversionError;
  }
  return VL_SUCCESS;
}

// The result of an ICU UTF-8 conversion that produced `length` units.
VL_ERROR_CODE utf8_result(UErrorCode error, int32_t length, int32_t *capacity)
{
  if (error == U_BUFFER_OVERFLOW_ERROR || error == U_STRING_NOT_TERMINATED_WARNING) {
    *capacity = length + 1;
    return kBufferTooSmall;
  }
  return U_FAILURE(error) ? kConversionError : VL_SUCCESS;
}

} // namespace

uint16_t *VLS_wnextchar(const uint16_t *text)
{
  const bool pair = (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
  return const_cast<uint16_t *>(text + (pair ? 2 : 1));
}

VL_ERROR_CODE VLS_wtoupper(uint16_t *dest, int32_t *capacity, const uint16_t *source)
{
  return map_case(u_strToUpper, "VLS_wtoupper", dest, capacity, source);
}

VL_ERROR_CODE VLS_wtolower(uint16_t *dest, int32_t *capacity, const uint16_t *source)
{
  return map_case(u_strToLower, "VLS_wtolower", dest, capacity, source);
}

uint16_t *VLS_wa_strchr(const uint16_t *text, char c)
{
  const char narrow[2] = {c, '\0'};
  UChar unit[2] = {};
  u_uastrncpy(unit, narrow, 1);
  UChar32 code_point = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF32(&code_point, 1, nullptr, unit, 1, &error);
  return as_units(u_strchr32(as_uchar(text), code_point));
}

uint16_t *VLS_wa_strstr(const uint16_t *text, const char *sub)
{
  const Widened wide(sub, std::strlen(sub));
  return wide.data() == nullptr ? nullptr : as_units(u_strstr(as_uchar(text), wide.data()));
}

uint16_t *VLS_wstrstr(const uint16_t *text, const uint16_t *sub)
{
  return as_units(u_strstr(as_uchar(text), as_uchar(sub)));
}

char *VLS_aw_strcpy(char *dest, const uint16_t *source)
{
  return u_austrcpy(dest, as_uchar(source));
}

uint16_t *VLS_wa_strcpy(uint16_t *dest, const char *source)
{
  return as_units(u_uastrcpy(as_uchar(dest), source));
}

uint16_t *VLS_wa_strncpy(uint16_t *dest, const char *source, int32_t n)
{
  return as_units(u_uastrncpy(as_uchar(dest), source, n));
}

uint16_t *VLS_wstrncpy(uint16_t *dest, const uint16_t *source, int32_t n)
{
  return as_units(u_strncpy(as_uchar(dest), as_uchar(source), n));
}

uint16_t *VLS_wa_strcat(uint16_t *dest, const char *source)
{
  const Widened wide(source, std::strlen(source));
  return wide.data() == nullptr ? nullptr : as_units(u_strcat(as_uchar(dest), wide.data()));
}

uint16_t *VLS_wa_strncat(uint16_t *dest, const char *source, int32_t n)
{
  const Widened wide(source, counted(source, n));
  if (wide.data() == nullptr || wide.data()[0] == 0) {
    return nullptr;
  }
  return as_units(u_strcat(as_uchar(dest), wide.data()));
}

uint16_t *VLS_wstrcat(uint16_t *dest, const uint16_t *source)
{
  return as_units(u_strcat(as_uchar(dest), as_uchar(source)));
}

uint16_t *VLS_wstrncat(uint16_t *dest, const uint16_t *source, int32_t n)
{
  return as_units(u_strncat(as_uchar(dest), as_uchar(source), n));
}

int32_t VLS_wa_strcmp(const uint16_t *a, const char *b)
{
  const Widened wide(b, std::strlen(b));
  return wide.data() == nullptr ? -1 : u_strcmp(as_uchar(a), wide.data());
}

int32_t VLS_wa_strncmp(const uint16_t *a, const char *b, int32_t n)
{
  const Widened wide(b, counted(b, n));
  return wide.data() == nullptr ? -1 : u_strncmp(as_uchar(a), wide.data(), n);
}

int32_t VLS_wstrcmp(const uint16_t *a, const uint16_t *b)
{
  return u_strcmp(as_uchar(a), as_uchar(b));
}

int32_t VLS_wstrncmp(const uint16_t *a, const uint16_t *b, int32_t n)
{
  return u_strncmp(as_uchar(a), as_uchar(b), n);
}

int32_t VLS_wa_strcasecmp(const uint16_t *a, const char *b)
{
  const Widened wide(b, std::strlen(b));
  return wide.data() == nullptr ? -1 : u_strcasecmp(as_uchar(a), wide.data(), U_FOLD_CASE_DEFAULT);
}

int32_t VLS_wa_strncasecmp(const uint16_t *a, const char *b, int32_t n)
{
  const Widened wide(b, counted(b, n));
  return wide.data() == nullptr ? -1
                                : u_strncasecmp(as_uchar(a), wide.data(), n, U_FOLD_CASE_DEFAULT);
}

int32_t VLS_wstrcasecmp(const uint16_t *a, const uint16_t *b)
{
  return u_strcasecmp(as_uchar(a), as_uchar(b), U_FOLD_CASE_DEFAULT);
}

int32_t VLS_wstrncasecmp(const uint16_t *a, const uint16_t *b, int32_t n)
{
  return u_strncasecmp(as_uchar(a), as_uchar(b), n, U_FOLD_CASE_DEFAULT);
}

uint16_t *VLS_wmemset(uint16_t *dest, uint16_t unit, int32_t n)
{
  return as_units(u_memset(as_uchar(dest), static_cast<UChar>(unit), n));
}

uint16_t *VLS_wa_memset(uint16_t *dest, char c, int32_t n)
{
  UChar unit = 0;
  u_charsToUChars(&c, &unit, 1);
  return as_units(u_memset(as_uchar(dest), unit, n));
}

VL_ERROR_CODE VLS_wstrtoUTF8(char *dest, int32_t *capacity, const uint16_t *source,
                             int32_t source_length)
{
  if (capacity == nullptr || source == nullptr || (dest == nullptr && *capacity != 0)) {
    return kNullArgument;
  }
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8(dest, *capacity, &length, as_uchar(source), source_length, &error);
  return utf8_result(error, length, capacity);
}

VL_ERROR_CODE VLS_wstrfromUTF8(uint16_t *dest, int32_t *capacity, const char *source,
                               int32_t source_length)
{
  if (capacity == nullptr || source == nullptr || (dest == nullptr && *capacity != 0)) {
    return kNullArgument;
  }
  UErrorCode error = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8(as_uchar(dest), *capacity, &length, source, source_length, &error);
  return utf8_result(error, length, capacity);
}
