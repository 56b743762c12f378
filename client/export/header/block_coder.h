// Coding the items of header blocks in the stream's direction. Every
// operation returns false once an item failed; texts go to and from
// fixed fields, and a text read that does not fit its field fails.
#ifndef VLM_EXPORT_BLOCK_CODER_H
#define VLM_EXPORT_BLOCK_CODER_H

#include "vlm_error.h"
#include "vlm_xdrbuf.h"

#include <cstddef>
#include <cstdint>

namespace vlmx_header
{

class Coder
{
public:
  explicit Coder(XDRBUF *stream) : stream_(stream) {}

  bool decoding() const;
  bool ok() const
  {
    return ok_;
  }
  bool fail()
  {
    ok_ = false;
    return false;
  }

  bool long_value(int32_t &value);
  bool u_long_value(uint32_t &value);
  bool short_value(int16_t &value);
  bool int_value(int32_t &value);
  bool bool_value(int32_t &value);
  bool double_value(double &value);
  // A string of at most `maximum` characters in a field of `field_size`.
  bool text(char *field, size_t field_size, uint32_t maximum);
  template <size_t N> bool text(char (&field)[N], uint32_t maximum)
  {
    return text(field, N, maximum);
  }
  // A string of `size` bytes as they stand, its length word always `size`;
  // the reader takes up to `size` and zeroes the rest.
  bool fixed_text(char *field, uint32_t size);

private:
  XDRBUF *stream_;
  bool ok_ = true;
};

} // namespace vlmx_header

#endif
