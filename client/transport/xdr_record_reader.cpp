#include "transport/xdr_record_parts.h"

#include "vlm_xdr_transport.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace xdrrecord
{

bool Reader::open(int *descriptor_cell, u_int receive_size)
{
  cell = descriptor_cell;
  size = area_size(receive_size);
  try {
    area.resize(size);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

// Reads into the empty area.
bool Reader::fill()
{
  // Headers come at least every few hundred bytes: room for them. A value
  // longer than kLongestRead comes in reads of that size, so that what a
  // peer declares does not decide what the area keeps.
  const size_t want = std::max(size, std::min(wanted + wanted / 256 + 256, kLongestRead));
  try {
    if (area.size() < want)
      area.resize(want);
  } catch (const std::bad_alloc &) {
    return false;
  }
  const int got = XDR_socket_read(cell, area.data(), static_cast<int>(want));
  if (got < 0)
    return false;
  finger = fragment_begin = 0;
  boundary = static_cast<size_t>(got);
  return true;
}

bool Reader::take(char *bytes, size_t count)
{
  while (count > 0) {
    if (finger == boundary && !fill())
      return false;
    const size_t step = std::min(count, boundary - finger);
    std::memcpy(bytes, area.data() + finger, step);
    finger += step;
    bytes += step;
    count -= step;
  }
  return true;
}

bool Reader::skip(size_t count)
{
  while (count > 0) {
    if (finger == boundary && !fill())
      return false;
    const size_t step = std::min(count, boundary - finger);
    finger += step;
    count -= step;
  }
  return true;
}

bool Reader::next_fragment()
{
  uint32_t header = 0;
  if (!take(reinterpret_cast<char *>(&header), 4))
    return false;
  header = __builtin_bswap32(header);
  last_fragment = (header & kLastFragment) != 0;
  if (header == 0)
    return false;
  fragment_left = header & ~kLastFragment;
  fragment_begin = finger;
  return true;
}

bool Reader::get_bytes(char *bytes, u_int count)
{
  wanted = count;
  bool ok = true;
  while (ok && wanted > 0) {
    if (fragment_left == 0) {
      ok = !last_fragment && next_fragment();
      continue;
    }
    const size_t step = std::min<size_t>(wanted, fragment_left);
    ok = take(bytes, step);
    bytes += step;
    fragment_left -= static_cast<uint32_t>(step);
    wanted -= step;
  }
  wanted = 0;
  return ok;
}

bool Reader::get_word(uint32_t *value)
{
  uint32_t word;
  if (fragment_left >= 4 && boundary - finger >= 4) {
    std::memcpy(&word, area.data() + finger, 4);
    finger += 4;
    fragment_left -= 4;
  } else if (!get_bytes(reinterpret_cast<char *>(&word), 4)) {
    return false;
  }
  *value = __builtin_bswap32(word);
  return true;
}

bool Reader::skip_record()
{
  while (fragment_left > 0 || !last_fragment) {
    if (!skip(fragment_left))
      return false;
    fragment_left = 0;
    if (!last_fragment && !next_fragment())
      return false;
  }
  last_fragment = false;
  return true;
}

u_int Reader::position() const
{
  return static_cast<u_int>(finger);
}

bool Reader::set_position(u_int target)
{
  const size_t end = finger + std::min<size_t>(fragment_left, boundary - finger);
  if (target < fragment_begin || target > end)
    return false;
  fragment_left -=
      static_cast<uint32_t>(static_cast<int64_t>(target) - static_cast<int64_t>(finger));
  finger = target;
  return true;
}

int32_t *Reader::place(u_int count)
{
  if (count > fragment_left || count > boundary - finger)
    return nullptr;
  auto *at = reinterpret_cast<int32_t *>(area.data() + finger);
  finger += count;
  fragment_left -= count;
  return at;
}

} // namespace xdrrecord
