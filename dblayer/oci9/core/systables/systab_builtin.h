// The built-in storage clauses of the system tables, used where the
// storage record holds no clause of its own.
#pragma once

#include "core/systables/systab_config.h"

#define DB_SYSTAB_STORAGE_40K                                                                      \
  "STORAGE (FREELISTS 4 INITIAL 40K NEXT 40K MINEXTENTS 1 MAXEXTENTS 200 PCTINCREASE 0)"
// B_STORAGE: tables.
constexpr const char *DB_SYSTAB_BUILTIN_TABLE =
    "PCTFREE 5 PCTUSED 90 INITRANS 1 " DB_SYSTAB_STORAGE_40K;
// B_INDEX_USER: key indexes.
constexpr const char *DB_SYSTAB_BUILTIN_INDEX = "PCTFREE 5 INITRANS 2 " DB_SYSTAB_STORAGE_40K;
#undef DB_SYSTAB_STORAGE_40K

// The record's clause when the keyword was found and the clause is set,
// else the built-in one.
inline const char *db_systab_clause_or(const DB_SYSTAB_CONFIG *config, DB_SYSTAB_CLAUSE clause,
                                       const char *builtin)
{
  const char *configured = db_systab_clause(config, clause);
  return configured ? configured : builtin;
}

// Whether the record holds the keyword's parameters at all.
inline bool db_systab_found(const DB_SYSTAB_CONFIG *config)
{
  return config && config->hit_count >= DB_SYSTAB_KEYWORD_FOUND;
}
