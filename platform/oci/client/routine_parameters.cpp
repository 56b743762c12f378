#include "client/routine_parameters.h"

#include <cstdlib>
#include <optional>

#include "client/connection.h"
#include "client/handles.h"
#include "client/oracle_number.h"
#include "client/pg_array.h"
#include "client/pg_types.h"
#include "sql/token.h"

namespace vlmoci
{
namespace
{

std::vector<std::optional<std::string>> array_field(const PGresult *rows, int row, int col)
{
  std::vector<std::optional<std::string>> elements;
  if (!PQgetisnull(rows, row, col))
    parse_array(PQgetvalue(rows, row, col), elements);
  return elements;
}

// The type `a` wants of the signature's argument; 0 when the call does
// not fit the signature.
Oid argument_type(const RoutineSignature &s, const sql::BindArgument &a)
{
  const auto count = static_cast<int32_t>(s.types.size());
  if (a.arguments > count || a.arguments < count - s.defaults)
    return 0;
  if (a.position >= 0)
    return a.position < count ? s.types[static_cast<std::size_t>(a.position)] : 0;
  for (std::size_t k = 0; k < s.names.size(); ++k) {
    if (s.names[k] == a.parameter)
      return s.types[k];
  }
  return 0;
}

bool convertible(Oid type)
{
  return type == pg_type::kNumeric || type == pg_type::kVarchar || type == pg_type::kBpchar ||
         type == pg_type::kText || type == pg_type::kTimestamp;
}

} // namespace

std::string routine_signatures_query(const std::string &routine)
{
  return "WITH parts AS (SELECT string_to_array(" + sql::quote_literal(routine) +
         ", '.') AS name) "
         "SELECT coalesce(p.proallargtypes, p.proargtypes::oid[]), p.proargmodes, "
         "p.proargnames, p.pronargdefaults, p.prokind "
         "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace, parts "
         "WHERE p.proname = name[array_length(name, 1)] "
         "AND CASE WHEN array_length(name, 1) = 1 THEN n.nspname = ANY (current_schemas(false)) "
         "ELSE n.nspname = name[array_length(name, 1) - 1] END "
         "AND n.nspname NOT IN ('public', 'oracompat', 'pg_catalog', 'information_schema')";
}

std::vector<RoutineSignature> routine_signatures_of(const PGresult *rows)
{
  std::vector<RoutineSignature> found;
  for (int row = 0; row < PQntuples(rows); ++row) {
    const auto types = array_field(rows, row, 0);
    const auto modes = array_field(rows, row, 1);
    const auto names = array_field(rows, row, 2);
    const bool procedure = *PQgetvalue(rows, row, 4) == 'p';
    RoutineSignature s;
    s.defaults = static_cast<int32_t>(std::atoi(PQgetvalue(rows, row, 3)));
    bool usable = true;
    for (std::size_t k = 0; k < types.size() && usable; ++k) {
      const std::string mode = k < modes.size() && modes[k] ? *modes[k] : "i";
      usable = mode == "i" || mode == "o" || mode == "b";
      // A function's OUT parameters make its result, not its arguments.
      if (!usable || (mode == "o" && !procedure))
        continue;
      s.types.push_back(types[k] ? static_cast<Oid>(std::strtoul(types[k]->c_str(), nullptr, 10))
                                 : 0);
      s.names.push_back(k < names.size() && names[k] ? *names[k] : std::string());
    }
    if (usable)
      found.push_back(std::move(s));
  }
  return found;
}

const std::vector<RoutineSignature> &Connection::routine_signatures(const std::string &name)
{
  if (routine_signatures_generation_ != schema_generation_) {
    routine_signatures_.clear();
    routine_signatures_generation_ = schema_generation_;
  }
  if (auto found = routine_signatures_.find(name); found != routine_signatures_.end())
    return found->second;
  std::vector<Result> results;
  std::vector<RoutineSignature> signatures;
  if (catalogue_rows(routine_signatures_query(name), results)) {
    for (const Result &result : results)
      signatures = routine_signatures_of(result.get());
  }
  return routine_signatures_.emplace(name, std::move(signatures)).first->second;
}

std::vector<Oid> bind_argument_types(Connection &c, const sql::Translation &t,
                                     const std::vector<OCIBind *> &binds)
{
  std::vector<Oid> types(binds.size(), 0);
  if (t.bind_arguments.empty())
    return types;
  for (std::size_t k = 0; k < binds.size() && k < t.params.size(); ++k) {
    const OCIBind &bind = *binds[k];
    const ValueKind kind = value_kind(parameter_type(bind.buffer.type));
    if (bind.max_elements > 0 || bind.buffer.type == SQLT_NTY ||
        (kind != ValueKind::Text && kind != ValueKind::Number))
      continue;
    Oid wanted = 0;
    bool agreed = true;
    for (const sql::BindArgument &a : t.bind_arguments) {
      if (a.bind != t.params[k] || !agreed)
        continue;
      Oid type = 0;
      for (const RoutineSignature &s : c.routine_signatures(a.routine)) {
        const Oid found = argument_type(s, a);
        if (found == 0)
          continue;
        agreed = agreed && (type == 0 || type == found);
        type = found;
      }
      agreed = agreed && type != 0 && (wanted == 0 || wanted == type);
      wanted = type;
    }
    if (!agreed || !convertible(wanted) ||
        (wanted == pg_type::kTimestamp && kind != ValueKind::Text))
      continue;
    const bool same = kind == ValueKind::Number ? wanted == pg_type::kNumeric
                                                : wanted == pg_type::kText;
    if (!same)
      types[k] = wanted;
  }
  return types;
}

OraError convert_bind_argument(Oid type, ParameterValue &value)
{
  if (value.null || type != pg_type::kNumeric)
    return {};
  std::string_view text = value.data;
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  Decimal number;
  if (!parse_decimal(text, number))
    return ora_error_text(6502, "PL/SQL: numeric or value error: character to number conversion error");
  value.data = plain_number_text(number);
  return {};
}

} // namespace vlmoci
