// The two sides of the XDR record-marking stream (RFC 5531 record
// marking: each fragment a big-endian word, the last-fragment bit and the
// length, then its bytes).
#ifndef VLM_TRANSPORT_XDR_RECORD_PARTS_H
#define VLM_TRANSPORT_XDR_RECORD_PARTS_H

#include <rpc/xdr.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xdrrecord
{

constexpr uint32_t kLastFragment = 0x80000000u;

// The writing side, byte for byte as the system's record streams write:
// one area whose current fragment's header word is at `header`, the next
// byte at `finger`. A value that fills the area goes out with it, and its
// whole fragments after it straight from the caller, in one gathered
// write.
struct Writer {
  int *cell; // of the descriptor
  char *base = nullptr;
  char *finger = nullptr;
  char *boundary = nullptr;
  char *header = nullptr;
  bool fragment_sent = false; // a fragment of the current record already went out

  ~Writer();
  bool open(int *descriptor_cell, u_int size);
  bool put_word(uint32_t value);
  bool put_bytes(const char *bytes, u_int count);
  // Ends the current record, sent now with `send_now`, when a fragment of
  // it already went out, or when the area cannot take another header.
  bool end_record(bool send_now);
  // Within the current fragment of the area only.
  u_int position() const;
  bool set_position(u_int position);
  int32_t *place(u_int count);
};

// The reading side: unread bytes lie in the area between `finger` and
// `boundary`. A read takes the area's size, or, while a long value is
// read, what that value still needs up to kLongestRead, so that a value of
// many fragments arrives in few reads.
struct Reader {
  static constexpr size_t kLongestRead = size_t{1} << 20;

  int *cell = nullptr;
  std::vector<char> area;
  size_t size = 0; // bytes a read normally takes
  size_t finger = 0;
  size_t boundary = 0;
  size_t fragment_begin = 0; // where the current fragment's bytes start in the area
  uint32_t fragment_left = 0;
  bool last_fragment = true;
  size_t wanted = 0; // bytes of the value being read still to come

  bool open(int *descriptor_cell, u_int size);
  bool get_word(uint32_t *value);
  bool get_bytes(char *bytes, u_int count);
  bool skip_record();
  // Within the current fragment's bytes in the area only.
  u_int position() const;
  bool set_position(u_int position);
  int32_t *place(u_int count);

private:
  bool fill();
  bool take(char *bytes, size_t count);
  bool skip(size_t count);
  bool next_fragment();
};

// Area sizes as the system's record streams take them: below 100 bytes
// 4000, rounded up to a multiple of 4.
inline u_int area_size(u_int size)
{
  return ((size < 100 ? 4000 : size) + 3) & ~3u;
}

} // namespace xdrrecord

#endif
