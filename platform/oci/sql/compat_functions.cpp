#include "sql/compat_functions.h"

#include <array>

namespace vlmoci::sql
{
namespace
{

// Missing from PostgreSQL, or there with other results or errors (double
// precision arithmetic, no ORA-01428 outside the domain).
constexpr std::array kCompatFunctions = {
    "ACOS",      "ASCIISTR",    "ASIN",     "BITAND",   "CHARTOROWID", "DUMP",
    "EXP",       "LENGTHB",     "LN",       "LOG",      "NEW_TIME",    "NLS_INITCAP",
    "NLS_LOWER", "NLS_UPPER",   "POWER",    "RAWTOHEX", "ROWIDTOCHAR", "SOUNDEX",
    "SQRT",      "SYS_CONTEXT", "SYS_GUID", "UID",      "USERENV",     "VSIZE",
    "FROM_TZ",   "SYS_EXTRACT_UTC", "TZ_OFFSET", "TO_TIMESTAMP_TZ", "INSTRB", "SUBSTRB",
    "ASCII",     "CHR",      "LENGTHC",  "SUBSTRC",  "INSTRC",      "LENGTH4",
    "SUBSTR4",   "INSTR4",   "TO_CLOB",  "TO_NCLOB", "HEXTORAW"};

} // namespace

std::string compat_function(const Token &t, std::size_t arguments)
{
  if (t.kind != TokenKind::Word)
    return {};
  // TO_NUMBER with a format (and NLS settings) reads the text as the format
  // writes it.
  if (t.is("TO_NUMBER") && (arguments == 2 || arguments == 3))
    return "oracompat.to_number";
  for (const char *name : kCompatFunctions) {
    if (t.is(name))
      return "oracompat." + lower(name);
  }
  return {};
}

} // namespace vlmoci::sql
