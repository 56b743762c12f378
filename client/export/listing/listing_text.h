// Shared pieces of the listings: trimmed numbers, dates and indents.
#ifndef VLM_EXPORT_LISTING_TEXT_H
#define VLM_EXPORT_LISTING_TEXT_H

#include <cstdint>
#include <string>

namespace vlmx_listing
{

// The number in `format` ("%.9lf", "%.6lf") without trailing zeros, one
// kept after the decimal point: 2.5, 3.0.
std::string trimmed(double value, const char *format);
// Seconds since 1970 as the local time in "%c".
std::string date_text(int32_t seconds);
// The indent text, empty for null.
const char *indent_of(const char *indent);
// The indent `levels` deeper.
std::string deeper(const char *indent, int32_t levels);

} // namespace vlmx_listing

#endif
