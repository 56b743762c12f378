#include "client/column_describe.h"

#include <cctype>
#include <cstdlib>

#include "client/oracle_interval.h"
#include "client/oracle_names.h"
#include "client/pg_types.h"

namespace vlmoci
{
namespace
{

constexpr ub2 kDatabaseCharset = 873;  // AL32UTF8
constexpr ub2 kNationalCharset = 2000; // AL16UTF16
constexpr ub2 kNumberSize = 22;
constexpr ub2 kLobSize = 4000;
constexpr ub2 kExpressionTextSize = 4000;

void characters(ColumnDescription &d, ub2 type, int32_t length, bool national)
{
  d.data_type = type;
  d.charset_form = national ? SQLCS_NCHAR : SQLCS_IMPLICIT;
  d.charset_id = national ? kNationalCharset : kDatabaseCharset;
  d.data_size = static_cast<ub2>(national ? 2 * length : length);
}

void number(ColumnDescription &d, int32_t precision, int32_t scale)
{
  d.data_type = 2;
  d.data_size = kNumberSize;
  d.precision = static_cast<sb2>(precision);
  d.scale = static_cast<sb1>(scale);
}

constexpr ub2 kSqltTimestamp = 187, kSqltTimestampTz = 188, kSqltTimestampLtz = 232;

void timestamp(ColumnDescription &d, TimestampKind kind, int32_t fraction)
{
  d.data_type = kind == TimestampKind::WithZone        ? kSqltTimestampTz
                : kind == TimestampKind::WithLocalZone ? kSqltTimestampLtz
                                                       : kSqltTimestamp;
  d.data_size = kind == TimestampKind::WithZone ? 13 : 11;
  d.scale = static_cast<sb1>(fraction);
}

void interval(ColumnDescription &d, const IntervalLayout &layout)
{
  d.data_type = layout.year_to_month ? kSqltIntervalYearToMonth : kSqltIntervalDayToSecond;
  d.data_size = layout.year_to_month ? 5 : 11;
  d.precision = static_cast<sb2>(layout.leading);
  d.scale = static_cast<sb1>(layout.fraction);
}

// An Oracle declaration: "NUMBER(10,2)", "FLOAT(126)", "NVARCHAR2(100)", "LONG RAW",
// "MDSYS.SDO_GEOMETRY".
bool from_declaration(std::string_view declaration, ColumnDescription &d)
{
  if (const TimestampKind kind = timestamp_declaration(declaration); kind != TimestampKind::Date) {
    timestamp(d, kind, static_cast<int32_t>(std::strtol(std::string(declaration.substr(10)).c_str(), nullptr, 10)));
    return true;
  }
  if (IntervalLayout layout; interval_declaration(declaration, layout)) {
    interval(d, layout);
    return true;
  }
  if (declaration.substr(0, 6) == "MDSYS.") {
    d.data_type = SQLT_NTY;
    d.schema_name = "MDSYS";
    d.type_name = declaration.substr(6);
    return true;
  }
  auto open = declaration.find('(');
  std::string name(declaration.substr(0, open));
  while (!name.empty() && name.back() == ' ')
    name.pop_back();
  for (char &c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int32_t first = -1, second = 0;
  if (open != std::string_view::npos) {
    std::string arguments(declaration.substr(open + 1));
    char *end = nullptr;
    first = static_cast<int32_t>(std::strtol(arguments.c_str(), &end, 10));
    if (end && *end == ',')
      second = static_cast<int32_t>(std::strtol(end + 1, nullptr, 10));
  }
  if (name == "NUMBER") {
    number(d, first < 0 ? 0 : first, second);
  } else if (name == "FLOAT") {
    number(d, first < 0 ? 126 : first, -127);
  } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT") {
    number(d, 38, 0);
  } else if (name == "VARCHAR2" || name == "VARCHAR") {
    characters(d, SQLT_CHR, first, false);
  } else if (name == "NVARCHAR2") {
    characters(d, SQLT_CHR, first, true);
  } else if (name == "CHAR") {
    characters(d, SQLT_AFC, first < 0 ? 1 : first, false);
  } else if (name == "NCHAR") {
    characters(d, SQLT_AFC, first < 0 ? 1 : first, true);
  } else if (name == "DATE") {
    d.data_type = SQLT_DAT;
    d.data_size = 7;
  } else if (name == "RAW") {
    d.data_type = SQLT_BIN;
    d.data_size = static_cast<ub2>(first);
  } else if (name == "LONG RAW") {
    d.data_type = SQLT_LBI;
  } else if (name == "LONG") {
    characters(d, SQLT_LNG, 0, false);
  } else if (name == "BLOB") {
    d.data_type = SQLT_BLOB;
    d.data_size = kLobSize;
  } else if (name == "CLOB" || name == "NCLOB") {
    characters(d, SQLT_CLOB, kLobSize, name == "NCLOB");
    d.data_size = kLobSize;
  } else {
    return false;
  }
  return true;
}

void from_postgres_type(Oid type, int modifier, bool table_column, ColumnDescription &d)
{
  switch (type) {
  case pg_type::kNumeric:
    if (modifier < 4) {
      number(d, 0, 0);
    } else {
      int32_t bits = modifier - 4;
      number(d, (bits >> 16) & 0xFFFF, ((bits & 0x7FF) ^ 1024) - 1024);
    }
    return;
  case pg_type::kInt2:
    return number(d, table_column ? 5 : 0, 0);
  case pg_type::kInt4:
  case pg_type::kOid:
    return number(d, table_column ? 10 : 0, 0);
  case pg_type::kInt8:
    return number(d, table_column ? 19 : 0, 0);
  case pg_type::kFloat4:
    return table_column ? number(d, 63, -127) : number(d, 0, 0);
  case pg_type::kFloat8:
    return table_column ? number(d, 126, -127) : number(d, 0, 0);
  case pg_type::kInterval: { // untyped (DATE - DATE): days
    IntervalLayout layout;
    if (interval_layout(modifier, layout))
      return interval(d, layout);
    return number(d, 0, 0);
  }
  case pg_type::kVarchar:
    return characters(d, SQLT_CHR, modifier >= 4 ? modifier - 4 : kExpressionTextSize, false);
  case pg_type::kBpchar:
    return characters(d, SQLT_AFC, modifier >= 4 ? modifier - 4 : 1, false);
  case pg_type::kChar:
    return characters(d, SQLT_AFC, 1, false);
  case pg_type::kName:
    return characters(d, SQLT_CHR, 128, false);
  case pg_type::kTimestamp:
  case pg_type::kTimestampTz:
    if (const TimestampKind kind = timestamp_kind(type, modifier); kind != TimestampKind::Date)
      return timestamp(d, kind, modifier);
    [[fallthrough]];
  case pg_type::kDate:
    d.data_type = SQLT_DAT;
    d.data_size = 7;
    return;
  case pg_type::kBytea:
    d.data_type = table_column ? SQLT_LBI : SQLT_BIN;
    d.data_size = table_column ? 0 : 2000;
    return;
  case pg_type::kText:
    if (table_column) {
      characters(d, SQLT_CLOB, kLobSize, false);
      return;
    }
    [[fallthrough]];
  default:
    characters(d, SQLT_CHR, kExpressionTextSize, false);
  }
}

} // namespace

TimestampKind timestamp_declaration(std::string_view declaration)
{
  if (declaration.substr(0, 10) != "TIMESTAMP(")
    return TimestampKind::Date;
  if (declaration.ends_with(" WITH LOCAL TIME ZONE"))
    return TimestampKind::WithLocalZone;
  return declaration.ends_with(" WITH TIME ZONE") ? TimestampKind::WithZone : TimestampKind::Plain;
}

TimestampKind timestamp_kind(Oid type, int modifier)
{
  if (type == pg_type::kTimestamp && modifier >= 1 && modifier <= 6)
    return TimestampKind::Plain;
  if (type == pg_type::kTimestampTz && modifier >= 0)
    return TimestampKind::WithZone;
  return TimestampKind::Date;
}

ColumnDescription describe_column(std::string_view postgres_name, Oid type, int type_modifier,
                                  const TableColumn *column)
{
  ColumnDescription d;
  // The translator names a select-list ROWID "ROWID": the row id column
  // that "*" brings along is "rowid", which the call layer hides.
  d.name = postgres_name == "ROWID" ? std::string("ROWID") : oracle_name(postgres_name);
  if (column)
    d.nullable = column->not_null ? 0 : 1;
  if (!column || column->oracle_type.empty() || !from_declaration(column->oracle_type, d)) {
    from_postgres_type(type, type_modifier, column != nullptr, d);
  }
  return d;
}

} // namespace vlmoci
