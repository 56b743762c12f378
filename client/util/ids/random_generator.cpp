// MT19937 with the seeding routine of its 1998 publication.
#include "vlm_random.h"

#include <cstring>

namespace
{

constexpr int N = VLS_RANDOM_WORDS;
constexpr int M = 397;
constexpr uint32_t upper_mask = 0x80000000u;
constexpr uint32_t lower_mask = 0x7FFFFFFFu;

void set_table(VLS_RANDOM_STATE *state)
{
  state->index = N;
  state->mag01[0] = 0;
  state->mag01[1] = 0x9908B0DFu;
}

uint32_t twist(const VLS_RANDOM_STATE *state, uint32_t high, uint32_t low, uint32_t far)
{
  const uint32_t y = (high & upper_mask) | (low & lower_mask);
  return far ^ (y >> 1) ^ state->mag01[y & 1];
}

void regenerate(VLS_RANDOM_STATE *state)
{
  uint32_t *mt = state->words;
  int k = 0;
  for (; k < N - M; ++k)
    mt[k] = twist(state, mt[k], mt[k + 1], mt[k + M]);
  for (; k < N - 1; ++k)
    mt[k] = twist(state, mt[k], mt[k + 1], mt[k + (M - N)]);
  mt[N - 1] = twist(state, mt[N - 1], mt[0], mt[M - 1]);
  state->index = 0;
}

} // namespace

extern "C" void VLS_GenRandom_SetSeed(uint32_t seed, VLS_RANDOM_STATE *state)
{
  for (uint32_t &word : state->words) {
    word = seed & 0xFFFF0000u;
    seed = 69069 * seed + 1;
    word |= (seed & 0xFFFF0000u) >> 16;
    seed = 69069 * seed + 1;
  }
  set_table(state);
}

extern "C" void VLS_GenRandom_SetSeedArray(const uint32_t words[VLS_RANDOM_WORDS],
                                           VLS_RANDOM_STATE *state)
{
  memcpy(state->words, words, sizeof state->words);
  set_table(state);
}

extern "C" uint32_t VLS_GenRandom(VLS_RANDOM_STATE *state)
{
  // Any index outside the words (a state read back from a file may hold
  // one) regenerates them.
  if (state->index < 0 || state->index >= N) {
    if (state->index == VLS_RANDOM_UNSEEDED)
      VLS_GenRandom_SetSeed(4357, state);
    regenerate(state);
  }
  uint32_t y = state->words[state->index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}
