// A session's DBMS_PIPE message: items packed and unpacked in order.
#include "server/pipe_buffer.h"

#include <cstring>

namespace vlmoci::pipes
{

namespace
{

constexpr int32_t kItemHeader = 3;

// The length of the item at `at`, or -1 when the bytes there hold none.
int32_t item_length(const Message &m, int32_t at)
{
  if (at + kItemHeader > m.length)
    return -1;
  const int32_t length = (int32_t{m.bytes[at + 1]} << 8) | m.bytes[at + 2];
  return at + kItemHeader + length <= m.length ? length : -1;
}

} // namespace

bool append_item(Message &m, ItemType type, const void *data, int32_t length)
{
  if (length < 0 || int64_t{m.length} + kItemHeader + length + 1 > kMessageLimit)
    return false;
  m.bytes[m.length] = type;
  m.bytes[m.length + 1] = static_cast<uint8_t>(length >> 8);
  m.bytes[m.length + 2] = static_cast<uint8_t>(length & 0xFF);
  if (length > 0)
    std::memcpy(m.bytes + m.length + kItemHeader, data, static_cast<std::size_t>(length));
  m.length += kItemHeader + length;
  return true;
}

ItemType next_item_type(const Message &m)
{
  return item_length(m, m.position) < 0 ? kNoItem : static_cast<ItemType>(m.bytes[m.position]);
}

bool take_item(Message &m, const uint8_t **data, int32_t *length)
{
  const int32_t found = item_length(m, m.position);
  if (found < 0)
    return false;
  *data = m.bytes + m.position + kItemHeader;
  *length = found;
  m.position += kItemHeader + found;
  return true;
}

void clear(Message &m)
{
  m.length = 0;
  m.position = 0;
}

void load(Message &m, const uint8_t *bytes, int32_t length)
{
  m.length = length < 0 ? 0 : (length > kMessageLimit ? kMessageLimit : length);
  if (m.length > 0)
    std::memcpy(m.bytes, bytes, static_cast<std::size_t>(m.length));
  m.position = 0;
}

} // namespace vlmoci::pipes
