#include "records/address_code.h"

namespace
{

// Kind 1: a block of a hundred, possibly spanning s more hundreds.
void UnpackRange100(uint32_t code, AddressRanges &r)
{
  const int32_t base = 100 * static_cast<int32_t>(GetBits(code, 0, 19));
  const int32_t span = 100 * static_cast<int32_t>(GetBits(code, 20, 26));
  const bool left_ascending = GetBits(code, 27, 27) != 0;
  const bool right_ascending = GetBits(code, 28, 28) != 0;
  const int32_t left_low = base + 1;
  const int32_t left_high = base + 99 + span;
  const int32_t right_low = base;
  const int32_t right_high = base + 98 + span;
  r.left_from = left_ascending ? left_low : left_high;
  r.left_to = left_ascending ? left_high : left_low;
  r.right_from = right_ascending ? right_low : right_high;
  r.right_to = right_ascending ? right_high : right_low;
}

// Kind 2: both sides start (or end) at the same number.
void UnpackSameStart(uint32_t code, AddressRanges &r)
{
  const int32_t start = 2 * static_cast<int32_t>(GetBits(code, 0, 12));
  const bool descending = GetBits(code, 13, 13) != 0;
  const int32_t sign = GetBits(code, 14, 14) != 0 ? -1 : 1;
  const int32_t left_span = sign * 2 * static_cast<int32_t>(GetBits(code, 15, 21));
  const int32_t right_span = sign * 2 * static_cast<int32_t>(GetBits(code, 22, 28));
  if (!descending) {
    r.right_from = start;
    r.left_from = start + 1;
    r.left_to = r.left_from + left_span;
    r.right_to = r.right_from + right_span;
  } else {
    r.right_to = start;
    r.left_to = start + 1;
    r.left_from = r.left_to - left_span;
    r.right_from = r.right_to - right_span;
  }
}

void UnpackSameSpan(uint32_t code, AddressRanges &r)
{
  const int32_t base = 2 * static_cast<int32_t>(GetBits(code, 0, 16));
  const int32_t span = 2 * GetValueLONG(code, 17, 28);
  r.right_from = base;
  r.right_to = base + span;
  r.left_from = base + 1;
  r.left_to = base + 1 + span;
}

void UnpackHundredSpans(uint32_t code, AddressRanges &r)
{
  const int32_t hundred =
      100 * static_cast<int32_t>(GetBits(code, 0, 6)) + (GetBits(code, 7, 7) != 0 ? 98 : 0);
  const bool descending = GetBits(code, 8, 8) != 0;
  const int32_t left_span = 2 * GetValueLONG(code, 9, 18);
  const int32_t right_span = 2 * GetValueLONG(code, 19, 28);
  if (!descending) {
    r.right_from = hundred;
    r.left_from = hundred + 1;
    r.left_to = hundred + 1 + left_span;
    r.right_to = hundred + right_span;
  } else {
    r.right_to = hundred;
    r.left_to = hundred + 1;
    r.left_from = hundred + 1 - left_span;
    r.right_from = hundred - right_span;
  }
}

void UnpackOneSide(uint32_t code, AddressRanges &r)
{
  const int32_t value = 2 * static_cast<int32_t>(GetBits(code, 0, 15));
  const int32_t span = 2 * GetValueLONG(code, 16, 27);
  if (GetBits(code, 28, 28) == 0)
    r = {0, 0, value, value + span};
  else
    r = {value + 1, value + 1 + span, 0, 0};
}

void UnpackWithinHundred(uint32_t code, int32_t hundreds, AddressRanges &r)
{
  const int32_t hundred = 100 * (static_cast<int32_t>(GetBits(code, 0, 4)) + hundreds);
  r.left_from = hundred + 1 + 2 * static_cast<int32_t>(GetBits(code, 5, 10));
  r.right_from = hundred + 2 * static_cast<int32_t>(GetBits(code, 11, 16));
  r.left_to = hundred + 1 + 2 * static_cast<int32_t>(GetBits(code, 17, 22));
  r.right_to = hundred + 2 * static_cast<int32_t>(GetBits(code, 23, 28));
}

} // namespace

uint32_t GetBits(uint32_t code, int first, int last)
{
  const int width = last - first + 1;
  return (code >> first) & (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1);
}

int32_t GetValueLONG(uint32_t code, int first, int last)
{
  const int width = last - first + 1;
  const uint32_t value = GetBits(code, first, last);
  const uint32_t sign = 1u << (width - 1);
  return static_cast<int32_t>(static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign));
}

bool GetAddr(uint32_t code, AddressRanges &ranges)
{
  switch (code >> 29) {
  case 1:
    UnpackRange100(code, ranges);
    return true;
  case 2:
    UnpackSameStart(code, ranges);
    return true;
  case 3:
    UnpackSameSpan(code, ranges);
    return true;
  case 4:
    UnpackHundredSpans(code, ranges);
    return true;
  case 5:
    UnpackOneSide(code, ranges);
    return true;
  case 6:
    UnpackWithinHundred(code, 0, ranges);
    return true;
  case 7:
    UnpackWithinHundred(code, 17, ranges);
    return true;
  default:
    return false;
  }
}
