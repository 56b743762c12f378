// The room of a buffer that a peer's value fills segment by segment.
#ifndef VLM_UTIL_SEGMENT_ROOM_H
#define VLM_UTIL_SEGMENT_ROOM_H

#include <algorithm>
#include <cstdint>

namespace segment_room
{

// The room a buffer of `room` bytes holding `length` needs before the next
// segment of up to `segment` bytes: `room` itself while the segment fits,
// else at least half as much again, so that a value sent in many short
// segments is copied a few times instead of once a segment. 0 when the
// length and a segment pass INT32_MAX.
inline int32_t next(int32_t length, int32_t room, int32_t segment)
{
  if (length > INT32_MAX - segment)
    return 0;
  if (room - length >= segment)
    return room;
  const int64_t grown = std::max<int64_t>(int64_t{length} + segment, int64_t{room} + room / 2);
  return static_cast<int32_t>(std::min<int64_t>(grown, INT32_MAX));
}

} // namespace segment_room

#endif
