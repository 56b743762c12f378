// The address code of a primary chain record: a 32-bit value whose top
// three bits select how the left (odd) and right (even) house-number
// ranges are packed in the other 29.
#ifndef QRAN_RECORDS_ADDRESS_CODE_H
#define QRAN_RECORDS_ADDRESS_CODE_H

#include <cstdint>

struct AddressRanges {
  int32_t left_from = 0;
  int32_t left_to = 0;
  int32_t right_from = 0;
  int32_t right_to = 0;
};

// The bits first..last of the code, sign-extended from bit `last`.
int32_t GetValueLONG(uint32_t code, int first, int last);
// The same without the sign.
uint32_t GetBits(uint32_t code, int first, int last);

// Fills the ranges of codes of kinds 1 to 7; kind 0 (an entry of the box's
// bad-address section, code = entry number from 1) gives false and leaves
// them as they were.
bool GetAddr(uint32_t code, AddressRanges &ranges);

#endif
