#include "transport/xdr_record_parts.h"

#include "vlm_fdio.h"
#include "vlm_xdr_transport.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/uio.h>

namespace xdrrecord
{
namespace
{

void store_word(char *at, uint32_t value)
{
  value = __builtin_bswap32(value);
  std::memcpy(at, &value, 4);
}

// Sends the area as it is, the current fragment closed (with the last
// bit when `last`), and clears it; a fresh fragment starts at the base.
bool flush(Writer &w, bool last)
{
  store_word(w.header, static_cast<uint32_t>(w.finger - w.header - 4) | (last ? kLastFragment : 0));
  const auto length = static_cast<int>(w.finger - w.base);
  if (XDR_socket_write(w.cell, w.base, length) != length)
    return false;
  // Sent bytes (a password among them) do not linger in the area.
  std::memset(w.base, 0, static_cast<size_t>(length));
  w.header = w.base;
  w.finger = w.base + 4;
  return true;
}

} // namespace

Writer::~Writer()
{
  std::free(base);
}

bool Writer::open(int *descriptor_cell, u_int size)
{
  cell = descriptor_cell;
  base = static_cast<char *>(std::malloc(area_size(size)));
  if (!base)
    return false;
  boundary = base + area_size(size);
  header = base;
  finger = base + 4;
  return true;
}

bool Writer::put_word(uint32_t value)
{
  if (finger + 4 > boundary) {
    fragment_sent = true;
    if (!flush(*this, false))
      return false;
  }
  store_word(finger, value);
  finger += 4;
  return true;
}

bool Writer::put_bytes(const char *bytes, u_int count)
{
  const auto room = static_cast<u_int>(boundary - finger);
  if (count == 0)
    return true;
  if (count < room) {
    std::memcpy(finger, bytes, count);
    finger += count;
    return true;
  }
  std::memcpy(finger, bytes, room);
  finger = boundary;
  bytes += room;
  count -= room;
  fragment_sent = true;
  store_word(header, static_cast<uint32_t>(finger - header - 4));
  const auto size = static_cast<u_int>(boundary - base);
  const u_int whole = size - 4; // bytes of a fragment that fills the area
  char mark[4];
  store_word(mark, whole);
  std::vector<iovec> parts;
  try {
    parts.reserve(1 + 2 * (count / whole));
  } catch (const std::bad_alloc &) {
    return false;
  }
  parts.push_back({base, size});
  for (; count >= whole; bytes += whole, count -= whole) {
    parts.push_back({mark, 4});
    parts.push_back({const_cast<char *>(bytes), whole});
  }
  if (CH_writevn(*cell, parts.data(), static_cast<int>(parts.size())) != 0)
    return false;
  std::memset(base, 0, size);
  header = base;
  std::memcpy(base + 4, bytes, count);
  finger = base + 4 + count;
  return true;
}

bool Writer::end_record(bool send_now)
{
  if (send_now || fragment_sent || finger + 4 >= boundary) {
    fragment_sent = false;
    return flush(*this, true);
  }
  store_word(header, static_cast<uint32_t>(finger - header - 4) | kLastFragment);
  header = finger;
  finger += 4;
  return true;
}

u_int Writer::position() const
{
  return static_cast<u_int>(finger - base - 4);
}

bool Writer::set_position(u_int target)
{
  const size_t offset = size_t{target} + 4;
  if (offset >= static_cast<size_t>(boundary - base) || base + offset <= header)
    return false;
  finger = base + offset;
  return true;
}

int32_t *Writer::place(u_int count)
{
  if (finger + count > boundary)
    return nullptr;
  auto *at = reinterpret_cast<int32_t *>(finger);
  finger += count;
  return at;
}

} // namespace xdrrecord
