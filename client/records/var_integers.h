// Bounded decoding of varLONG and varINT64 values.
#ifndef VLM_RECORDS_VAR_INTEGERS_H
#define VLM_RECORDS_VAR_INTEGERS_H

#include <cstdint>

namespace varint
{

// The position after the value, or nullptr when the value does not end
// before `end`, is longer than its form allows or does not fit.
const unsigned char *decode32(const unsigned char *source, const unsigned char *end,
                              int32_t *value);
const unsigned char *decode64(const unsigned char *source, const unsigned char *end,
                              int64_t *value);

} // namespace varint

#endif
