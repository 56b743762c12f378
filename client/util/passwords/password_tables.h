// Key material of the password scrambler. Client, listener, worker and
// DBMS layer must hold the same values: changing them breaks every login
// against a peer built with the old ones.
#ifndef VLM_UTIL_PASSWORD_TABLES_H
#define VLM_UTIL_PASSWORD_TABLES_H

#include <cstdint>

struct VLS_SCRAMBLE_VARIANT {
  int32_t unscramble_release; // lowest peer release for unscrambling
  int32_t scramble_release;   // lowest peer release for scrambling
  int32_t variant;            // handed to the scrambler
};

struct VLS_SCRAMBLE_PARAMETERS {
  int32_t lowest_variant;
  float parameters[16]; // only the integer parts are used; all positive
};

constexpr int VLS_SCRAMBLE_VARIANT_ROWS = 3;
constexpr int VLS_SCRAMBLE_PARAMETER_ROWS = 4;

inline constexpr VLS_SCRAMBLE_VARIANT vls_scramble_variants[VLS_SCRAMBLE_VARIANT_ROWS] = {
    {0, 0, 0},
    {83001, 83001, 1},
    {91001, 91001, 2},
};

inline constexpr VLS_SCRAMBLE_PARAMETERS vls_scramble_parameters[VLS_SCRAMBLE_PARAMETER_ROWS] = {
    {0,
     {17.4f, 203.9f, 41.0f, 96.2f, 158.7f, 3.5f, 222.1f, 77.8f, 130.3f, 9.9f, 185.6f, 64.4f, 249.2f,
      112.0f, 36.7f, 171.5f}},
    {1,
     {88.1f, 14.6f, 233.3f, 57.9f, 121.2f, 196.8f, 28.4f, 143.0f, 71.7f, 210.5f, 5.1f, 164.9f,
      99.3f, 241.6f, 46.2f, 182.8f}},
    {2,
     {151.0f, 62.3f, 8.8f, 219.4f, 104.6f, 33.1f, 177.7f, 245.2f, 19.5f, 136.9f, 83.4f, 201.1f,
      52.6f, 168.3f, 117.8f, 25.0f}},
    {3,
     {226.5f, 110.2f, 43.7f, 189.9f, 12.3f, 155.4f, 94.1f, 237.6f, 68.0f, 140.8f, 2.2f, 207.3f,
      126.5f, 59.7f, 174.1f, 31.9f}},
};

// Default of the client key setting.
inline constexpr char vls_default_client_key[] = "VeLm7Qk2";

#endif
