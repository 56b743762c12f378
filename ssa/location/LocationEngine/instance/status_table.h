// The engine's status table.
#ifndef LE_INSTANCE_STATUS_TABLE_H
#define LE_INSTANCE_STATUS_TABLE_H

#include <stdint.h>

#include <string>

namespace le
{

// The message text of an engine status, or NULL for any other code.
const char *status_message(int32_t code);
// `format` with `info` in place of its first "%s"; every other character
// is copied as it stands, so a text from outside is never a format.
std::string fill_message(const char *format, const char *info);

} // namespace le

#endif
