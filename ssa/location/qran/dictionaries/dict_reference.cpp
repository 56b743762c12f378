#include "dictionaries/dict_reference.h"

int32_t MakeDictReference(uint32_t letter, uint32_t key_index, uint32_t name_index)
{
  return static_cast<int32_t>((letter & 0x3F) | (key_index & 0x1FFF) << 6 |
                              (name_index & 0x1FFF) << 19);
}

uint32_t ReferenceLetter(int32_t reference)
{
  return static_cast<uint32_t>(reference) & 0x3F;
}

uint32_t ReferenceKeyIndex(int32_t reference)
{
  return static_cast<uint32_t>(reference) >> 6 & 0x1FFF;
}

uint32_t ReferenceNameIndex(int32_t reference)
{
  return static_cast<uint32_t>(reference) >> 19 & 0x1FFF;
}

int32_t ConvertRefV1ToRef(int32_t reference)
{
  if (reference == kNotFoundReference)
    return kNotFoundReference;
  const uint32_t v1 = static_cast<uint32_t>(reference);
  const uint32_t name = (v1 >> 24) | (v1 >> 7 & 1) << 8 | (v1 >> 21 & 7) << 9;
  return MakeDictReference(v1 & 0x7F, v1 >> 8 & 0x1FFF, name);
}

int32_t ConvertRefToRefV1(int32_t reference)
{
  if (reference == kNotFoundReference)
    return kNotFoundReference;
  const uint32_t name = ReferenceNameIndex(reference);
  return static_cast<int32_t>(ReferenceLetter(reference) | (name >> 8 & 1) << 7 |
                              ReferenceKeyIndex(reference) << 8 | (name >> 9 & 7) << 21 |
                              (name & 0xFF) << 24);
}
