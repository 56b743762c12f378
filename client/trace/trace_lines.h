// Line writers shared by the API trace formatters: the first line of each
// argument (direction label, type word, argument name) and indented field
// lines, all written to the trace stream.
#ifndef VLM_TRACE_TRACE_LINES_H
#define VLM_TRACE_TRACE_LINES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vlm::trace
{

constexpr int32_t input_value = 32;
constexpr int32_t output_value = 64;
constexpr int32_t input_address = 128;
constexpr int32_t output_address = 256;

const char *direction_label(int32_t flags);
const char *boolean_word(int32_t value);
// A text field that may be null: null shows as nothing.
inline const char *text_of(const char *text)
{
  return text != nullptr ? text : "";
}
// The printf precision that keeps a fixed-size text field, which need not
// end in a NUL, within its array.
template <size_t N> int width(const char (&)[N])
{
  return static_cast<int>(N);
}
// A pointer in hexadecimal with its 0x prefix ("0" for null).
unsigned long long address_of(const void *pointer);

// Writes the NULL form for a null value or the address form for flags with
// 128 or 256 and answers false; answers true when the value form is left to
// the caller. Nothing is written, and false answered, while tracing is off.
bool short_form(const char *type, const char *name, const void *value, int32_t flags);
// The address form whatever the flags.
void address_line(const char *type, const char *name, const void *value, int32_t flags);
// The first line of a record's value form.
void header(const char *type, const char *name, int32_t flags);
// short_form, then the header of the value form; true when the caller is to
// write the field lines.
bool record_form(const char *type, const char *name, const void *value, int32_t flags);
// A field line: indent blanks, the formatted text and a newline.
void line(int indent, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Text written as it stands (pieces of a line).
void put(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vlm::trace

#endif
