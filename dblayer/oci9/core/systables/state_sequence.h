// The sequence of new state ids, state_id_generator_nc, and the older
// state_id_generator that it follows.
#pragma once

#include <stdint.h>

#include "vlm_dbinstance.h"

// *exists 1 when the sequence is there (also before its first use). 0; -51
// (*exists 0); another failure's status (*exists 1).
int32_t S_instance_nc_sequence_exists(DB_INSTANCE *instance, int32_t *exists);
// The next value of the older sequence: 0; -37 without it; -51.
int32_t S_instance_state_id_nextval(DB_INSTANCE *instance, int32_t *value);
// Creates the sequence from `start`, or from the older sequence's next
// value when that is larger; only the administrator may (-37 for others).
int32_t S_instance_nc_sequence_create(DB_INSTANCE *instance, int32_t start);
