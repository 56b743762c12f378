// Input fields as fuzzlink::Fields reads them: the seed writers' side of
// the structured answers the client fuzz targets serve.
#pragma once

#include "common/seed_corpus.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vlm_fuzz
{

class FieldBytes
{
public:
  FieldBytes &integer(int32_t value)
  {
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    return *this;
  }
  FieldBytes &byte(uint8_t value)
  {
    bytes_.push_back(value);
    return *this;
  }
  FieldBytes &text(const std::string &value)
  {
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    bytes_.push_back(0);
    return *this;
  }
  // A status, then a count byte and that many names.
  FieldBytes &names(int32_t status, std::initializer_list<const char *> names)
  {
    integer(status).byte(static_cast<uint8_t>(names.size()));
    for (const char *name : names)
      text(name);
    return *this;
  }
  const Bytes &bytes() const
  {
    return bytes_;
  }

private:
  Bytes bytes_;
};

} // namespace vlm_fuzz
