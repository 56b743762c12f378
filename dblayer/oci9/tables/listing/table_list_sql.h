// The statement of a table list: the tables of ALL_CATALOG a user may use
// with a set of privileges, without the dictionary's owners, the system's
// tables and the tables the system makes.
#pragma once

#include <stdint.h>

#include <string>

// Placeholder of the listing user in the statement of a privileged list.
constexpr const char *DB_TABLE_LIST_USER_BIND = ":user_name";

// The statement for the privileges of the mask (2 SELECT, 4 UPDATE, 8
// INSERT, 16 DELETE; none or SELECT alone list every table the user may
// read). A list of writing privileges binds DB_TABLE_LIST_USER_BIND to the
// user, whose own tables it always holds; another owner's table is listed
// when the user holds every privilege of the mask on it.
std::string db_table_list_sql(int32_t mask);
