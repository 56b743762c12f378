// The rules a tag path follows: steps of name characters separated by "/",
// one "//" at most, no empty step, no "*" or "." step but a final "//*".
#pragma once

#include <stdint.h>

#include <string_view>

#include "vlm_dbinstance.h"
#include "xml/xpath/xpath_tokens.h"

// 0, or the detail code of the first rule the path breaks (-346, -355,
// -356) with *position at the offending byte.
int32_t db_xpath_validate_tag(const XpathCharset &charset, std::string_view path,
                              int32_t *position);

// A tag path of an index definition checked in the connection's code page:
// 0, or -345 with the instance's extended error holding the rule's detail
// code and the path up to the error.
int32_t DB_xpath_validate_tag(DB_INSTANCE *instance, const char *path);
