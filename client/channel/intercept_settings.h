// Process-wide intercept settings: written while a channel opens its log,
// read by every printer.
#ifndef VLM_CHANNEL_INTERCEPT_SETTINGS_H
#define VLM_CHANNEL_INTERCEPT_SETTINGS_H

#include <cstdio>

namespace vlm::intercept
{

enum class TimeFormat { none, hours, minutes };

void reset_settings();
void set_time_format(TimeFormat format);
void set_flush(bool on);

bool time_stamps_on();
bool flush_on();
const char *time_format(); // strftime format, "" when time stamps are off

// Flushes `stream` when flushing is on.
void end_item(FILE *stream);

} // namespace vlm::intercept

#endif
