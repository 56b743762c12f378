// The value rules of storage keyword parameters: numbers found inside a
// configuration string, truth words and first words.
#pragma once

#include <optional>
#include <stdint.h>
#include <string>

namespace vlmdb::dbtune
{

// The decimal real from the first digit, "." or "-" (only a digit or "."
// when signed is false) before a newline or the end; none without one.
std::optional<double> real_in(const char *value, bool sign_allowed = true);
// The decimal integer from the first digit before a newline or the end, so a
// leading "-" is not part of it; none without a digit. Capped to int32.
std::optional<int32_t> integer_in(const char *value);
// The value's first word: leading blanks and control characters skipped,
// ending at the next blank or control character.
std::string first_word(const char *value);
// 0 for a first word starting "FALSE", 1 for one starting "TRUE", in any
// case; none else.
std::optional<int32_t> truth_in(const char *value);
// The column type an ATTRIBUTE_BINARY value gives binary columns: the
// value as written when it is "BLOB" in any case, else "LONG RAW".
const char *attribute_binary_type(const char *value);

} // namespace vlmdb::dbtune
