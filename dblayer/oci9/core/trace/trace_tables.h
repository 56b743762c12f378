// The two tables of the session trace, in the connecting user's schema.
#pragma once

constexpr const char *DB_TRACE_SESSION_TABLE = "VELMOR_TRACE_SESSION";
constexpr const char *DB_SQL_TRACE_TABLE = "VELMOR_SQL_TRACE";

// CREATE TABLE statements, formatted with the table's name.
constexpr const char *DB_TRACE_SESSION_CREATE =
    "CREATE TABLE %s (session_id int, user_tag varchar2(32), user_id int, start_time date "
    "default sysdate,selects int, inserts int, updates int, deletes int,parse int, execute int, "
    "fetch int,rows_fetched int, commits int,describes int, desc_hits int, desc_misses "
    "int,desc_tables int, desc_columns int,desc_bytes int,spatial_selects int, sp_hits int, "
    "sp_misses int,sp_layers int, sp_cursors int, sp_bytes int,cursors_allocated int, "
    "cursors_free int,held_cursors int, elapsed_time int)";
constexpr const char *DB_SQL_TRACE_CREATE =
    "CREATE TABLE %s (user_id int,sql_id int,sql_type int,text varchar2(4000))";
