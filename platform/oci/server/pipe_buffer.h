// A session's DBMS_PIPE message: the items packed for the next send, or
// those of the message last received. Each item is its type (one byte),
// its length (two bytes, high byte first) and its bytes; a message with
// its end byte holds at most kMessageLimit bytes.
#pragma once

#include <cstdint>

namespace vlmoci::pipes
{

constexpr int32_t kMessageLimit = 4096;

// NEXT_ITEM_TYPE's codes; 0 when no item is left.
enum ItemType : uint8_t {
  kNoItem = 0,
  kNumber = 6,
  kVarchar = 9,
  kRowid = 11,
  kDate = 12,
  kRaw = 23,
};

struct Message {
  uint8_t bytes[kMessageLimit];
  int32_t length = 0;   // bytes of the items
  int32_t position = 0; // where the next item to unpack starts
};

// The bytes the message takes in a pipe: its items and its end byte.
inline int64_t stored_size(const Message &m)
{
  return int64_t{m.length} + 1;
}

// Adds an item after the others; false when the message would pass the
// limit (it is left as it was).
bool append_item(Message &m, ItemType type, const void *data, int32_t length);

// The type of the next item to unpack.
ItemType next_item_type(const Message &m);

// Takes the next item: its bytes stay in the message until it is
// emptied. False when no item is left.
bool take_item(Message &m, const uint8_t **data, int32_t *length);

// Empties the message.
void clear(Message &m);

// Makes the message the `length` bytes of a received one, to unpack from
// its first item.
void load(Message &m, const uint8_t *bytes, int32_t length);

} // namespace vlmoci::pipes
