#include "client/ora_error.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace vlmoci
{
namespace
{

constexpr std::pair<int32_t, std::string_view> kMessages[] = {
    {1, "unique constraint (%s) violated"},
    {54, "resource busy and acquire with NOWAIT specified"},
    {60, "deadlock detected while waiting for resource"},
    {600, "internal error code, arguments: [%s]"},
    {900, "invalid SQL statement"},
    {902, "invalid datatype"},
    {904, "%s: invalid identifier"},
    {911, "invalid character"},
    {913, "too many values"},
    {918, "column ambiguously defined"},
    {920, "invalid relational operator"},
    {931, "missing identifier"},
    {932, "inconsistent datatypes"},
    {933, "SQL command not properly ended"},
    {936, "missing expression"},
    {937, "not a single-group group function"},
    {942, "table or view does not exist"},
    {947, "not enough values"},
    {955, "name is already used by an existing object"},
    {979, "not a GROUP BY expression"},
    {1001, "invalid cursor"},
    {1002, "fetch out of sequence"},
    {1005, "null password given; logon denied"},
    {1007, "variable not in select list"},
    {1008, "not all variables bound"},
    {1012, "not logged on"},
    {1013, "user requested cancel of current operation"},
    {1017, "invalid username/password; logon denied"},
    {1031, "insufficient privileges"},
    {1036, "illegal variable name/number"},
    {1086, "savepoint '%s' never established"},
    {1400, "cannot insert NULL into (%s)"},
    {1401, "inserted value too large for column"},
    {1403, "no data found"},
    {1405, "fetched column value is NULL"},
    {1406, "fetched column value was truncated"},
    {1407, "cannot update (%s) to NULL"},
    {1408, "such column list already indexed"},
    {1418, "specified index does not exist"},
    {1422, "exact fetch returns more than requested number of rows"},
    {1427, "single-row subquery returns more than one row"},
    {1426, "numeric overflow"},
    {1430, "column being added already exists in table"},
    {1438, "value larger than specified precision allowed for this column"},
    {1453, "SET TRANSACTION must be first statement of transaction"},
    {1455, "converting column overflows integer datatype"},
    {1476, "divisor is equal to zero"},
    {1722, "invalid number"},
    {1704, "string literal too long"},
    {1839, "date not valid for month specified"},
    {1843, "not a valid month"},
    {1847, "day of month must be between 1 and last day of month"},
    {1849, "hour must be between 1 and 12"},
    {1850, "hour must be between 0 and 23"},
    {1851, "minutes must be between 0 and 59"},
    {1852, "seconds must be between 0 and 59"},
    {1858, "a non-numeric character was found where a numeric was expected"},
    {1861, "literal does not match format string"},
    {1917, "user or role '%s' does not exist"},
    {1918, "user '%s' does not exist"},
    {1926, "cannot GRANT to a role WITH GRANT OPTION"},
    {2260, "table can have only one primary key"},
    {2289, "sequence does not exist"},
    {2290, "check constraint (%s) violated"},
    {2291, "integrity constraint (%s) violated - parent key not found"},
    {2292, "integrity constraint (%s) violated - child record found"},
    {2443, "Cannot drop constraint  - nonexistent constraint"},
    {2449, "unique/primary keys in table referenced by foreign keys"},
    {3001, "unimplemented feature"},
    {3113, "end-of-file on communication channel"},
    {3114, "not connected to ORACLE"},
    {3115, "unsupported network datatype or representation"},
    {4043, "object %s does not exist"},
    {6502, "PL/SQL: numeric or value error"},
    {6503, "PL/SQL: Function returned without value"},
    {6510, "PL/SQL: unhandled user-defined exception"},
    {6511, "PL/SQL: cursor already open"},
    {6592, "CASE not found while executing CASE statement"},
    {8002, "sequence %s.CURRVAL is not yet defined in this session"},
    {8177, "can't serialize access for this transaction"},
    {12154, "TNS:could not resolve service name"},
    {12541, "TNS:no listener"},
    {29275, "partial multibyte character"},
    {30006, "resource busy; acquire with WAIT timeout expired"},
    {30076, "invalid extract field for extract source"},
    {24315, "illegal attribute type"},
    {24333, "zero iteration count"},
    {24334, "no descriptor for this position"},
    {24337, "statement handle not prepared"},
    {24338, "statement handle not executed"},
    {24344, "success with compilation error"},
    {24345, "A Truncation or null fetch error occurred"},
    {1402, "view WITH CHECK OPTION where-clause violation"},
    {1440, "column to be modified must be empty to decrease precision or scale"},
    {1441, "cannot decrease column length because some value is too big"},
    {1732, "data manipulation operation not legal on this view"},
    {1733, "virtual column not allowed here"},
    {1752, "cannot delete from view without exactly one key-preserved table"},
    {2091, "transaction rolled back"},
    {8004, "sequence %s and cannot be instantiated"},
    {2266, "unique/primary keys in table referenced by enabled foreign keys"},
    {4002, "INCREMENT must be a non-zero integer"},
    {4004, "MINVALUE must be less than MAXVALUE"},
    {4006, "START WITH cannot be less than MINVALUE"},
    {4008, "START WITH cannot be more than MAXVALUE"},
    {957, "duplicate column name"},
    {2273, "this unique/primary key is referenced by some foreign keys"},
    {2293, "cannot validate (%s) - check constraint violated"},
    {2298, "cannot validate (%s) - parent keys not found"},
    {2299, "cannot validate (%s) - duplicate keys found"},
    {2437, "cannot validate (%s) - primary key violated"},
    {1449, "column contains NULL values; cannot alter to NOT NULL"},
    {2296, "cannot enable (%s) - null values found"},
    {1758, "table must be empty to add mandatory (NOT NULL) column"},
    {934, "group function is not allowed here"},
    {978, "nested group function without GROUP BY"},
    {1785, "ORDER BY item must be the number of a SELECT-list expression"},
    {1789, "query block has incorrect number of result columns"},
    {1790, "expression must have same datatype as corresponding expression"},
    {1791, "not a SELECTed expression"},
    {30926, "unable to get a stable set of rows in the source tables"},
    {30483, "window  functions are not allowed here"},
    {1786, "FOR UPDATE of this query expression is not allowed"},
    {1456, "may not perform insert/delete/update operation inside a READ ONLY transaction"},
    {4007, "MINVALUE cannot be made to exceed the current value"},
    {4009, "MAXVALUE cannot be made to be less than the current value"},
};

std::string prefix(int32_t code)
{
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "ORA-%05d: ", code < 0 ? -code : code);
  return buffer;
}

} // namespace

std::string_view ora_message(int32_t code)
{
  auto found = std::find_if(std::begin(kMessages), std::end(kMessages),
                            [code](const auto &entry) { return entry.first == code; });
  return found == std::end(kMessages) ? std::string_view{} : found->second;
}

OraError ora_error(int32_t code, std::string_view argument)
{
  std::string message(ora_message(code));
  if (auto slot = message.find("%s"); slot != std::string::npos) {
    message.replace(slot, 2, argument);
  }
  return {code, prefix(code) + message};
}

OraError ora_error_text(int32_t code, std::string_view message)
{
  return {code, prefix(code) + std::string(message)};
}

} // namespace vlmoci
