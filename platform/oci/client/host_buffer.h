// The caller's memory behind a bind or define: values, indicators, lengths
// and return codes, one element per row at the given skips.
#pragma once

#include <cstring>

#include "oci.h"

namespace vlmoci {

struct ObjectType;
class ObjectCache;

// Objects of a bind or define of type SQLT_NTY: per row the address of an
// object and of its indicator structure.
struct ObjectBuffer {
  const ObjectType* type = nullptr;
  void** values = nullptr;
  void** indicators = nullptr;
  ObjectCache* cache = nullptr;  // where new objects are made
};

struct HostBuffer {
  void* value = nullptr;
  sb4 value_size = 0;
  ub2 type = 0;
  void* indicators = nullptr;  // sb2 elements
  ub2* lengths = nullptr;
  ub4* long_length = nullptr;  // one four-byte length (an output callback's): no 65535 limit
  ub2* return_codes = nullptr;
  ub4 value_skip = 0;
  ub4 indicator_skip = sizeof(sb2);
  ub4 length_skip = sizeof(ub2);
  ub4 return_code_skip = sizeof(ub2);
  ub2 charset_id = 0;
  ub1 charset_form = SQLCS_IMPLICIT;
  ObjectBuffer objects;

  bool utf16() const { return charset_id == OCI_UTF16ID; }

  unsigned char* value_at(ub4 row) const {
    return static_cast<unsigned char*>(value) + static_cast<size_t>(row) * value_skip;
  }
  bool has_indicator() const { return indicators != nullptr; }
  sb2 indicator(ub4 row) const { return read<sb2>(indicators, row, indicator_skip); }
  void set_indicator(ub4 row, sb2 v) const { write(indicators, row, indicator_skip, v); }
  bool has_length() const { return lengths != nullptr; }
  ub2 length(ub4 row) const { return read<ub2>(lengths, row, length_skip); }
  void set_length(ub4 row, size_t v) const {
    write(lengths, row, length_skip, static_cast<ub2>(v < 65535 ? v : 65535));
    if (long_length) *long_length = static_cast<ub4>(v);
  }
  void set_return_code(ub4 row, ub2 v) const { write(return_codes, row, return_code_skip, v); }

 private:
  template <typename T>
  static T read(const void* base, ub4 row, ub4 skip) {
    T v{};
    if (base) std::memcpy(&v, static_cast<const char*>(base) + static_cast<size_t>(row) * skip, sizeof v);
    return v;
  }
  template <typename T>
  static void write(void* base, ub4 row, ub4 skip, T v) {
    if (base) std::memcpy(static_cast<char*>(base) + static_cast<size_t>(row) * skip, &v, sizeof v);
  }
};

}  // namespace vlmoci
