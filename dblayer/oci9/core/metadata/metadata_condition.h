// The check of a caller's condition on metadata records: the text is the
// caller's own SQL, but it must stay one condition.
#pragma once

#include <stdint.h>

// 0 when `condition` holds no semicolon outside quoted text, no comment
// marker ("--", "/*", "*/") and balanced quotes and parentheses; else -42.
int32_t db_metadata_condition_check(const char *condition);
