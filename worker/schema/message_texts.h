/* The text of a status code in a loaded message catalogue. */
#ifndef WORKER_SCHEMA_MESSAGE_TEXTS_H
#define WORKER_SCHEMA_MESSAGE_TEXTS_H

#include <stddef.h>
#include <stdint.h>

#include "vlm_dbmessages.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The answer for a status the catalogue holds no entry for. */
#define SV_UNKNOWN_ERROR_TEXT "Unknown error"

/* Writes the entry of `code` into `text` (`size` bytes, cut to fit, always
 * terminated): codes from -1000 down index the warnings, the others the
 * errors by their negation; continuation lines ('+' first) are joined to
 * their entry without the newline and the '+'. A code outside both tables
 * gives SV_UNKNOWN_ERROR_TEXT. 0; -1011 without a catalogue; -66 for a
 * null text or a size of 0. */
int32_t SV_message_text(const VL_MESSAGE_CATALOGUE *catalogue, int32_t code, char *text,
                        size_t size);

#ifdef __cplusplus
}
#endif

#endif
