#include "client/value_in.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "client/lob_locator.h"
#include "client/object_values.h"
#include "client/oracle_date.h"
#include "client/oracle_number.h"
#include "client/pg_types.h"
#include "client/utf16.h"

namespace vlmoci {
namespace {

template <typename T>
T load(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
std::string integer_text(T v) {
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

std::string float_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buffer[40];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

// Character data of a row: its bytes, converted from UTF-16 when asked.
std::string characters(const HostBuffer& b, const unsigned char* p, size_t length) {
  if (!b.utf16()) return std::string(reinterpret_cast<const char*>(p), length);
  std::u16string units(length / 2, u'\0');
  std::memcpy(units.data(), p, units.size() * 2);
  return utf16_to_utf8(units);
}

size_t terminated_length(const HostBuffer& b, const unsigned char* p) {
  size_t limit = b.value_size > 0 ? static_cast<size_t>(b.value_size) : SIZE_MAX;
  if (!b.utf16()) return b.value_size > 0 ? strnlen(reinterpret_cast<const char*>(p), limit)
                                          : std::strlen(reinterpret_cast<const char*>(p));
  size_t n = 0;
  while (n + 1 < limit && (p[n] || p[n + 1])) n += 2;
  return n;
}

}  // namespace

Oid parameter_type(ub2 external_type) {
  switch (external_type) {
    case SQLT_BIN:
    case SQLT_LBI:
    case SQLT_BLOB:
      return pg_type::kBytea;
    case SQLT_INT:
    case SQLT_UIN:
    case SQLT_FLT:
    case SQLT_NUM:
    case SQLT_VNU:
      return pg_type::kNumeric;
    case SQLT_DAT:
    case SQLT_ODT:
      return pg_type::kTimestamp;
    default:
      return 0;
  }
}

OraError read_bound_value(const HostBuffer& b, ub4 row, ParameterValue& out) {
  if (b.type == SQLT_NTY) return read_bound_object(b, row, out);
  out = ParameterValue{};
  if (b.type == SQLT_BLOB || b.type == SQLT_CLOB) {
    if (b.has_indicator() && b.indicator(row) < 0) {
      out.null = true;
      return {};
    }
    return bound_locator_value(b, row, out.binary, out.data);  // empty is not NULL here
  }
  if (b.has_indicator() && b.indicator(row) < 0) {
    out.null = true;
    return {};
  }
  const unsigned char* p = b.value_at(row);
  if (!p) {
    out.null = true;
    return {};
  }
  size_t length = b.has_length() ? b.length(row) : static_cast<size_t>(b.value_size);
  switch (b.type) {
    case SQLT_INT:
      switch (b.value_size) {
        case 1: out.data = integer_text(load<int8_t>(p)); return {};
        case 2: out.data = integer_text(load<int16_t>(p)); return {};
        case 4: out.data = integer_text(load<int32_t>(p)); return {};
        case 8: out.data = integer_text(load<int64_t>(p)); return {};
      }
      return ora_error(3115);
    case SQLT_UIN:
      switch (b.value_size) {
        case 1: out.data = integer_text(load<uint8_t>(p)); return {};
        case 2: out.data = integer_text(load<uint16_t>(p)); return {};
        case 4: out.data = integer_text(load<uint32_t>(p)); return {};
        case 8: out.data = integer_text(load<uint64_t>(p)); return {};
      }
      return ora_error(3115);
    case SQLT_FLT:
      if (b.value_size == 4) out.data = float_text(load<float>(p));
      else if (b.value_size == 8) out.data = float_text(load<double>(p));
      else return ora_error(3115);
      return {};
    case SQLT_NUM:
    case SQLT_VNU: {
      Decimal number;
      bool varnum = b.type == SQLT_VNU;
      size_t bytes = varnum ? p[0] : static_cast<size_t>(b.value_size);
      if (varnum && bytes == 0) {  // VARNUM of length 0 is NULL
        out.null = true;
        return {};
      }
      if (!decode_oracle_number(p + (varnum ? 1 : 0), bytes, number)) return ora_error(1722);
      out.data = plain_number_text(number);
      return {};
    }
    case SQLT_STR:
      out.data = characters(b, p, terminated_length(b, p));
      break;
    case SQLT_CHR:
    case SQLT_AFC:
    case SQLT_LNG:
    case SQLT_RID:
      out.data = characters(b, p, length);
      break;
    case SQLT_VCS:
      out.data = characters(b, p + 2, load<ub2>(p));
      break;
    case SQLT_BIN:
    case SQLT_LBI:
      out.binary = true;
      out.data.assign(reinterpret_cast<const char*>(p), length);
      break;
    case SQLT_DAT: {
      DateTime date;
      if (!date_from_bytes(p, date)) return ora_error(1847);
      out.data = timestamp_text(date);
      return {};
    }
    case SQLT_ODT: {
      auto v = load<OCIDate>(p);
      DateTime date{v.OCIDateYYYY, v.OCIDateMM, v.OCIDateDD, v.OCIDateTime.OCITimeHH,
                    v.OCIDateTime.OCITimeMI, v.OCIDateTime.OCITimeSS};
      if (!valid_date(date)) return ora_error(1847);
      out.data = timestamp_text(date);
      return {};
    }
    default:
      return ora_error(3115);
  }
  out.null = out.data.empty();
  return {};
}

}  // namespace vlmoci
