// The check that a keyword's clause text is one storage clause, before it
// follows a CREATE statement.
#pragma once

// True when text can follow a CREATE statement as its storage clause: no
// ";", no comment markers, parentheses balanced.
bool db_is_single_storage_clause(const char *text);
