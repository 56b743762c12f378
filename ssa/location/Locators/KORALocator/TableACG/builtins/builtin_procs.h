// The built-in functions themselves and the helpers they share. Each has
// the plug-in function form: count 0 writes its output column definition,
// otherwise it writes its result into the buffer and answers 0, or -1 for
// bad arguments.
#ifndef KORAGEO_BUILTIN_PROCS_H
#define KORAGEO_BUILTIN_PROCS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korageo::builtins
{

#define KORAGEO_BUILTIN(name)                                                                      \
  int32_t name(int32_t count, char **parameters, void *buffer, int32_t size, void *property)

KORAGEO_BUILTIN(SX);
KORAGEO_BUILTIN(ISX);
KORAGEO_BUILTIN(RSX);
KORAGEO_BUILTIN(LastWordSX);
KORAGEO_BUILTIN(ZoneSX);
KORAGEO_BUILTIN(SpellSens);
KORAGEO_BUILTIN(NYRange);
KORAGEO_BUILTIN(GridRange);
KORAGEO_BUILTIN(Concat);
KORAGEO_BUILTIN(Substr);
KORAGEO_BUILTIN(Token);
KORAGEO_BUILTIN(Metaphone);
KORAGEO_BUILTIN(IMetaphone);
KORAGEO_BUILTIN(Minimum);
KORAGEO_BUILTIN(Maximum);

#undef KORAGEO_BUILTIN

constexpr int32_t kStringType = 5;
constexpr int32_t kIntegerType = 2;

// Writes a nullable output column of `type` and `column_size` named `name`
// into `buffer`; -1 when it does not fit.
int32_t write_output_column(void *buffer, int32_t size, const char *name, int32_t type,
                            int32_t column_size);
// Writes `text` cut to `size` - 1 bytes and a terminating NUL.
void write_text(void *buffer, int32_t size, std::string_view text);
// Writes a 32-bit integer at the start of the buffer; -1 when it does not fit.
int32_t write_integer(void *buffer, int32_t size, int32_t value);
// A whole decimal number (optional blanks and sign, then digits and
// nothing after them) within the i32 range.
bool whole_number(const char *text, int32_t *value);
// The first `limit` bytes of `text` folded to plain capitals.
std::string folded(const char *text, size_t limit);

} // namespace korageo::builtins

#endif
