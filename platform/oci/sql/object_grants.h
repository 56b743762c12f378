// Checks Oracle makes on GRANT and REVOKE of object privileges that
// PostgreSQL does not: a privilege it does not know, a grant to oneself,
// a revoke of a privilege the revoker did not grant.
#pragma once

#include "sql/token.h"

namespace vlmoci::sql
{

// "GRANT|REVOKE privileges ON object TO|FROM grantees ...": ORA-00990 for
// a word that names no object privilege; else the statement is preceded by
// a call of oracompat.check_object_grant, which refuses grants to oneself
// (ORA-01749) and revokes of what the user did not grant (ORA-01927). 0
// for other statements (system privileges and roles have no ON).
int check_object_grant(Tokens &tokens);

} // namespace vlmoci::sql
