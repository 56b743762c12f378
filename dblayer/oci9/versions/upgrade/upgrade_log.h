// The log of a schema upgrade: "upgrade.log" under $VLMHOME/etc, else in
// the current folder, else standard error. One log per process.
#pragma once

#include <stdint.h>

#include "vlm_release.h"

// Opens the log for appending (owner-only when made, never through a
// symbolic link) and writes its header.
void S_create_upgrade_log(int32_t global, const VL_RELEASE &release);
// One message, flushed; standard error while no log is open. 0 or -1.
int32_t S_printf_upgrade(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes the footer and closes the log.
void S_close_upgrade_log();
