// Synonyms of tables and views are views that read their object
// (compat/84_synonyms.sql); a DDL that drops or alters that object lets go
// of them first.
#pragma once

#include <string>
#include <string_view>

namespace vlmoci::sql
{

// For the Oracle text of DROP TABLE, ALTER TABLE, DROP VIEW or RENAME: the
// statement to run just before the DDL (not in its query: a DDL routine may
// commit) that turns the relation's synonyms into ones that no longer hold
// it (the DDL would else fail on them); empty for other text.
std::string detach_synonyms_before(std::string_view oracle_text);
// The statement that makes them views of the relation again when the DDL
// failed.
std::string attach_synonyms_again(std::string_view oracle_text);

} // namespace vlmoci::sql
