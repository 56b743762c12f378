// LOB values read and written through their locators.
#include <cstring>
#include <vector>

#include "client/lob_locator.h"
#include "client/pg_errors.h"
#include "client/pg_result.h"
#include "client/pg_types.h"
#include "client/utf16.h"

namespace vlmoci {
namespace {

OraError nonexistent() { return ora_error_text(22922, "ORA-22922: nonexistent LOB value"); }

OraError not_locked() {
  return ora_error_text(22920, "ORA-22920: row containing the LOB value is not locked");
}

// Byte offset of character `index` (from 0) of UTF-8 text, or its size.
size_t utf8_offset(std::string_view text, size_t index) {
  size_t i = 0;
  for (; i < text.size() && index > 0; --index) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

struct Parameter {
  std::string data;
  bool binary = false;
  Oid type = 0;
};

// Runs `sql` with text parameters (bytes as bytea), the result in binary
// form when `binary_result`.
Result run(Connection& c, const std::string& sql, const std::vector<Parameter>& parameters,
           bool binary_result, OraError& error) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  std::vector<Oid> types;
  for (const Parameter& p : parameters) {
    values.push_back(p.data.data());
    lengths.push_back(static_cast<int>(p.data.size()));
    formats.push_back(p.binary ? 1 : 0);
    types.push_back(p.type);
  }
  std::vector<std::string> texts;  // zero-terminated copies of text parameters
  texts.reserve(parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!parameters[i].binary) values[i] = texts.emplace_back(parameters[i].data).c_str();
  }
  Result r(PQexecParams(c.pg(), sql.c_str(), static_cast<int>(parameters.size()), types.data(),
                        values.data(), lengths.data(), formats.data(), binary_result ? 1 : 0));
  const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    error = c.lost() ? c.lost_error() : ora_error_from_result(r.get(), sql);
    return nullptr;
  }
  return r;
}

// The quoted table and column names of a row locator.
OraError resolve(Connection& c, OCILobLocator& l) {
  if (!l.qualified_table.empty()) return {};
  OraError error;
  Result r = run(c,
                 "SELECT format('%I.%I', n.nspname, t.relname), quote_ident(a.attname) "
                 "FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
                 "JOIN pg_attribute a ON a.attrelid = t.oid "
                 "WHERE t.oid = $1::oid AND a.attnum = $2::int2 AND NOT a.attisdropped",
                 {{std::to_string(l.table)}, {std::to_string(l.column)}}, false, error);
  if (!r) return error;
  if (PQntuples(r.get()) != 1) return nonexistent();
  l.qualified_table = PQgetvalue(r.get(), 0, 0);
  l.quoted_column = PQgetvalue(r.get(), 0, 1);
  return {};
}

// Runs an UPDATE of the locator's row as one statement of the open
// transaction: a failure undoes only itself.
OraError update_row(Connection& c, OCILobLocator& l, const std::string& set,
                    std::vector<Parameter> parameters) {
  if (!l.on_row) return not_locked();
  if (!c.in_transaction()) {
    return ora_error_text(22990, "ORA-22990: LOB locators cannot span transactions");
  }
  if (OraError e = resolve(c, l); !e.ok()) return e;
  c.read_only().clear();  // the transaction now writes: it keeps to its commit
  parameters.insert(parameters.begin(), Parameter{l.row_id});
  const std::string sql = "UPDATE " + l.qualified_table + " SET " + l.quoted_column + " = " + set +
                          " WHERE rowid = $1";
  if (OraError e = c.run("SAVEPOINT vlm_lob"); !e.ok()) return e;
  OraError error;
  Result r = run(c, sql, parameters, false, error);
  if (!r) {
    if (!c.lost()) c.run("ROLLBACK TO SAVEPOINT vlm_lob");
    return error;
  }
  if (std::strcmp(PQcmdTuples(r.get()), "1") != 0) return nonexistent();
  return c.run("RELEASE SAVEPOINT vlm_lob");
}

Parameter data_parameter(const OCILobLocator& l, const std::string& data) {
  return l.binary ? Parameter{data, true, pg_type::kBytea} : Parameter{data, false, pg_type::kText};
}

// Zero bytes or spaces that fill the gap before `$3` after the value's end.
std::string padded(const OCILobLocator& l) {
  const std::string& col = l.quoted_column;
  return l.binary ? "coalesce(" + col +
                        ", '\\x'::bytea) || decode(repeat('00', greatest($3::int4 - 1 - "
                        "length(coalesce(" + col + ", '\\x'::bytea)), 0)::int), 'hex')"
                  : "coalesce(" + col + ", '') || repeat(' ', greatest($3::int4 - 1 - "
                        "length(coalesce(" + col + ", '')), 0)::int)";
}

}  // namespace

OraError bound_locator_value(const HostBuffer& buffer, ub4 row, bool& binary, std::string& value) {
  OCILobLocator* locator = nullptr;
  if (const unsigned char* p = buffer.value_at(row)) std::memcpy(&locator, p, sizeof locator);
  const OCILobLocator* l = checked<OCILobLocator>(locator, OCI_DTYPE_LOB);
  if (!l || !l->initialized) return ora_error(22275);
  if (l->on_row) return ora_error(3001);  // the value of another row is not copied
  binary = buffer.type == SQLT_BLOB;
  value = l->value();
  return {};
}

void point_locator(OCILobLocator& l, const std::shared_ptr<PGresult>& shared, int row, int field) {
  const PGresult* result = shared.get();
  const Oid table = PQftable(result, field);
  int row_id_field = -1;
  for (int j = 0; table != InvalidOid && j < PQnfields(result); ++j) {
    if (PQftable(result, j) == table && std::strcmp(PQfname(result, j), "rowid") == 0) row_id_field = j;
  }
  l = OCILobLocator{};
  l.initialized = true;
  l.binary = PQftype(result, field) == pg_type::kBytea;
  if (row_id_field >= 0 && !PQgetisnull(result, row, row_id_field)) {
    l.on_row = true;
    l.table = table;
    l.column = PQftablecol(result, field);
    l.row_id = PQgetvalue(result, row, row_id_field);
    return;
  }
  const char* text = PQgetvalue(result, row, field);
  if (PQfformat(result, field) == 1 || !l.binary) {  // the value's own bytes, or its text
    l.source = shared;
    l.source_value = std::string_view(text, static_cast<size_t>(PQgetlength(result, row, field)));
    return;
  }
  size_t size = 0;
  unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
  if (bytes) l.own_value.assign(reinterpret_cast<const char*>(bytes), size);
  PQfreemem(bytes);
}

OraError lob_length(Connection& c, OCILobLocator& l, ub4& length) {
  if (!l.on_row) {
    const std::string_view value = l.value();
    length = static_cast<ub4>(l.binary ? value.size() : utf16_length(value));
    return {};
  }
  if (OraError e = resolve(c, l); !e.ok()) return e;
  OraError error;
  // Characters outside the basic plane count twice, as UTF-16 holds them.
  const std::string& col = l.quoted_column;
  const std::string length_sql =
      l.binary ? "length(" + col + ")"
               : "length(" + col + ") + length(regexp_replace(" + col + ", '[^\\U00010000-\\U0010FFFF]', '', 'g'))";
  Result r = run(c, "SELECT " + length_sql + " FROM " + l.qualified_table + " WHERE rowid = $1",
                 {{l.row_id}}, false, error);
  if (!r) return error;
  if (PQntuples(r.get()) != 1) return nonexistent();
  length = static_cast<ub4>(std::strtoul(PQgetvalue(r.get(), 0, 0), nullptr, 10));
  return {};
}

OraError lob_read(Connection& c, OCILobLocator& l, ub4 offset, ub4 amount, std::string& out) {
  if (!l.on_row) {
    const std::string_view value = l.value();
    if (l.binary) {
      out = offset - 1 < value.size() ? std::string(value.substr(offset - 1, amount)) : std::string();
    } else {
      const size_t begin = utf8_offset(value, offset - 1);
      out = std::string(value.substr(begin, utf8_offset(value, offset - 1 + size_t{amount}) - begin));
    }
    return {};
  }
  if (OraError e = resolve(c, l); !e.ok()) return e;
  OraError error;
  Result r = run(c, "SELECT substr(" + l.quoted_column + ", $2::int4, $3::int4) FROM " +
                        l.qualified_table + " WHERE rowid = $1",
                 {{l.row_id}, {std::to_string(offset)}, {std::to_string(amount)}}, true, error);
  if (!r) return error;
  if (PQntuples(r.get()) != 1) return nonexistent();
  out.assign(PQgetvalue(r.get(), 0, 0), static_cast<size_t>(PQgetlength(r.get(), 0, 0)));
  return {};
}

OraError lob_write(Connection& c, OCILobLocator& l, ub4 offset, const std::string& data) {
  if (!l.on_row) return not_locked();
  if (OraError e = resolve(c, l); !e.ok()) return e;
  return update_row(c, l, "overlay(" + padded(l) + " placing $2 from $3::int4)",
                    {data_parameter(l, data), {std::to_string(offset)}});
}

OraError lob_append(Connection& c, OCILobLocator& l, const std::string& data) {
  if (!l.on_row) return not_locked();
  if (OraError e = resolve(c, l); !e.ok()) return e;
  const std::string empty = l.binary ? "'\\x'::bytea" : "''";
  return update_row(c, l, "coalesce(" + l.quoted_column + ", " + empty + ") || $2",
                    {data_parameter(l, data)});
}

OraError lob_trim(Connection& c, OCILobLocator& l, ub4 length) {
  ub4 current = 0;
  if (OraError e = lob_length(c, l, current); !e.ok()) return e;
  if (length > current) {
    return ora_error_text(22926,
                          "ORA-22926: specified trim length is greater than current LOB value's length");
  }
  return update_row(c, l, "substr(" + l.quoted_column + ", 1, $2::int4)",
                    {{std::to_string(length)}});
}

}  // namespace vlmoci
