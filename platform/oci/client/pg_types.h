// PostgreSQL built-in type ids the layer converts and describes, and the
// kind of value each holds.
#pragma once

#include <libpq-fe.h>

namespace vlmoci {
namespace pg_type {

constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kChar = 18;
constexpr Oid kName = 19;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kInterval = 1186;
constexpr Oid kNumeric = 1700;

}  // namespace pg_type

// An interval (DATE - DATE on the server) reaches the caller as the number
// of days Oracle gives.
enum class ValueKind { Number, Date, Binary, Text, Interval };

inline ValueKind value_kind(Oid type) {
  switch (type) {
    case pg_type::kNumeric:
    case pg_type::kInt2:
    case pg_type::kInt4:
    case pg_type::kInt8:
    case pg_type::kOid:
    case pg_type::kFloat4:
    case pg_type::kFloat8:
      return ValueKind::Number;
    case pg_type::kDate:
    case pg_type::kTimestamp:
    case pg_type::kTimestampTz:
      return ValueKind::Date;
    case pg_type::kBytea:
      return ValueKind::Binary;
    case pg_type::kInterval:
      return ValueKind::Interval;
    default:
      return ValueKind::Text;
  }
}

}  // namespace vlmoci
