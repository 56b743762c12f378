// Indexing of a message catalogue's text into its error and warning entries.
#pragma once

#include "vlm_dbmessages.h"

// Fills the entry lists of *catalogue from text (zero-terminated, length
// bytes, owned by the caller; the lists point into it). 0 or -12; on -12
// the lists are freed and cleared.
int32_t db_message_index(char *text, int32_t length, VL_MESSAGE_CATALOGUE *catalogue);
