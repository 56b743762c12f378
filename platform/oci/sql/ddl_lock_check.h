// Oracle refuses DDL on a table another transaction holds locked (by DML,
// SELECT ... FOR UPDATE or LOCK TABLE) at once with ORA-00054; PostgreSQL
// would wait for that transaction to end.
#pragma once

#include <string>
#include <string_view>

namespace vlmoci::sql
{

// The table a DDL statement must lock exclusively, as PostgreSQL reads its
// name ("schema"."name" or "name"), from the Oracle text of DROP TABLE,
// ALTER TABLE, TRUNCATE TABLE, CREATE INDEX ... ON, DROP INDEX (the index's
// name; its table is found by the check) and RENAME; empty for other text.
std::string ddl_lock_target(std::string_view oracle_text);

// A statement to run just before the DDL that fails with
// SQLSTATE 55P03 when another session holds anything but a read lock on the
// target, or a read lock while idle in its transaction; empty when the DDL
// names no target.
std::string ddl_lock_check(std::string_view oracle_text);

} // namespace vlmoci::sql
