/* The MT19937 random generator with its original 1998 seeding. */
#ifndef VLM_RANDOM_H
#define VLM_RANDOM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLS_RANDOM_WORDS 624
/* Index of a state that was never seeded: the first draw seeds it with 4357. */
#define VLS_RANDOM_UNSEEDED (VLS_RANDOM_WORDS + 1)

typedef struct {
  uint32_t words[VLS_RANDOM_WORDS];
  int32_t index; /* next word; VLS_RANDOM_UNSEEDED before any seeding */
  uint32_t mag01[2];
} VLS_RANDOM_STATE;

/* Seeds the state from one number by the congruence 69069 x + 1. */
void VLS_GenRandom_SetSeed(uint32_t seed, VLS_RANDOM_STATE *state);
/* Takes the 624 words as the state. */
void VLS_GenRandom_SetSeedArray(const uint32_t words[VLS_RANDOM_WORDS], VLS_RANDOM_STATE *state);
/* The next 32-bit number. */
uint32_t VLS_GenRandom(VLS_RANDOM_STATE *state);

#ifdef __cplusplus
}
#endif

#endif
