// Zone dictionary references: 32 bits naming a name by its first letter
// (bits 0-5: the upper-cased first character minus 0x20), the position of
// its phonetic-key entry within the letter (bits 6-18) and its position
// within that entry (bits 19-31); -1 is "not found". Version-1 databases
// lay the same fields out differently.
#ifndef QRAN_DICTIONARIES_DICT_REFERENCE_H
#define QRAN_DICTIONARIES_DICT_REFERENCE_H

#include <cstdint>

constexpr int32_t kNotFoundReference = -1;
// A key or name index that names nothing.
constexpr uint32_t kNoDictIndex = 8191;

int32_t MakeDictReference(uint32_t letter, uint32_t key_index, uint32_t name_index);
uint32_t ReferenceLetter(int32_t reference);
uint32_t ReferenceKeyIndex(int32_t reference);
uint32_t ReferenceNameIndex(int32_t reference);

// Version 1: bits 0-6 the letter, bit 7 bit 8 of the name index, bits 8-20
// the key index, bits 21-23 bits 9-11 of the name index, bits 24-31 its
// bits 0-7. -1 converts to -1 both ways.
int32_t ConvertRefV1ToRef(int32_t reference);
int32_t ConvertRefToRefV1(int32_t reference);

#endif
