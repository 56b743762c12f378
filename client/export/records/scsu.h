// National text in the Standard Compression Scheme for Unicode: the
// encoder stays in single-byte mode (ASCII and the first dynamic window
// as bytes, control characters quoted, other units quoted as Unicode);
// the decoder reads every form of the scheme.
#ifndef VLM_EXPORT_SCSU_H
#define VLM_EXPORT_SCSU_H

#include <cstdint>
#include <string>
#include <vector>

namespace vlmx_scsu
{

// The bytes of `count` 16-bit code units.
std::vector<unsigned char> encode(const uint16_t *units, int32_t count);
// The code units of the bytes; false for a malformed stream.
bool decode(const unsigned char *bytes, int32_t count, std::vector<uint16_t> *units);

} // namespace vlmx_scsu

#endif
