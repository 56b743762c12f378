// The names of the tables the system makes for layers, registrations and
// XML columns, which a table list leaves out.
#pragma once

#include <stdint.h>

// 1 for a name the system generates: A, B, D, F, L or S followed by digits
// only (or by nothing), or VLM_XML_IDX or VLM_XML_DOC (in any case)
// followed by digits only (or by nothing); else 0.
int32_t db_table_list_skip_name(const char *name);
