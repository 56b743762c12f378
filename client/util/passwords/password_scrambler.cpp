// The password scrambler: a keyed byte chain with a random lead character,
// a random trailing letter and an embedded time stamp. Client, listener,
// worker and DBMS layer hold the same tables.
#include "util/passwords/password_tables.h"
#include "vlm_env.h"
#include "vlm_password.h"
#include "vlm_random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

namespace
{

// A heap work area that is wiped before it is freed: it holds password
// characters.
class Block
{
public:
  explicit Block(size_t size) : data_(static_cast<unsigned char *>(malloc(size))), size_(size) {}
  Block(const Block &) = delete;
  Block &operator=(const Block &) = delete;
  ~Block()
  {
    if (data_ != nullptr) {
      explicit_bzero(data_, size_);
      free(data_);
    }
  }

  explicit operator bool() const
  {
    return data_ != nullptr;
  }
  unsigned char *get() const
  {
    return data_;
  }
  unsigned char &operator[](size_t i) const
  {
    return data_[i];
  }

private:
  unsigned char *data_;
  size_t size_;
};

const float *parameters_for(int32_t variant)
{
  for (int row = VLS_SCRAMBLE_PARAMETER_ROWS - 1; row >= 1; --row)
    if (vls_scramble_parameters[row].lowest_variant <= variant)
      return vls_scramble_parameters[row].parameters;
  return vls_scramble_parameters[0].parameters;
}

uint32_t parameter(const float *parameters, size_t position)
{
  return static_cast<uint32_t>(static_cast<int32_t>(parameters[position % 16]));
}

// Row 0 unless a later row's threshold (scrambling or unscrambling) is at
// most the peer's release.
int32_t variant_for(int32_t peer_release, bool scrambling)
{
  for (int row = VLS_SCRAMBLE_VARIANT_ROWS - 1; row >= 1; --row) {
    const VLS_SCRAMBLE_VARIANT &variant = vls_scramble_variants[row];
    if ((scrambling ? variant.scramble_release : variant.unscramble_release) <= peer_release)
      return variant.variant;
  }
  return vls_scramble_variants[0].variant;
}

uint32_t fresh_seed()
{
  struct timeval now;
  gettimeofday(&now, nullptr);
  void *probe = malloc(1);
  const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(probe));
  free(probe);
  return static_cast<uint32_t>(now.tv_usec) ^ address ^
         ((static_cast<uint32_t>(getpid()) << 10) + static_cast<uint32_t>(getuid()));
}

// Scrambles m bytes of `text` into m + 2 bytes and a zero; the length.
int32_t S_string_scramble(const unsigned char *text, size_t m, int32_t variant,
                          unsigned char *output)
{
  if (m == 0) {
    output[0] = '\0';
    return 0;
  }
  Block work(m + 3);
  if (!work)
    return -999;
  VLS_RANDOM_STATE random;
  VLS_GenRandom_SetSeed(fresh_seed(), &random);
  work[0] = static_cast<unsigned char>(33 + VLS_GenRandom(&random) % 93);
  memcpy(work.get() + 1, text, m);

  const float *parameters = parameters_for(variant);
  for (size_t i = 0; i <= m; ++i) {
    uint32_t v = parameter(parameters, i) + static_cast<uint32_t>(i) + work[i] - 2;
    if (i > 0)
      v += output[i - 1] - 1u;
    output[i] = static_cast<unsigned char>(v % 255 + 1);
  }
  output[m + 1] = static_cast<unsigned char>('A' + VLS_GenRandom(&random) % 26);
  output[m + 2] = '\0';
  return static_cast<int32_t>(m + 2);
}

// Undoes S_string_scramble on `length` bytes: the m = length - 2 text
// bytes into `output`; the length m, or 0 for a text shorter than 2.
int32_t S_string_unscramble(const unsigned char *scrambled, size_t length, int32_t variant,
                            unsigned char *output)
{
  if (length < 2)
    return 0;
  const float *parameters = parameters_for(variant);
  for (size_t i = 0; i + 2 <= length; ++i) {
    uint64_t added = parameter(parameters, i) + i + 255 * 4;
    if (i > 0)
      added += scrambled[i - 1] - 1u;
    // output[i] - 1 == (added + c - 2) mod 255, c from 1 to 255.
    const auto c = static_cast<unsigned>((scrambled[i] - 1u + 2 + 255 * 8 - added % 255) % 255);
    if (i > 0)
      output[i - 1] = static_cast<unsigned char>(c == 0 ? 255 : c);
  }
  return static_cast<int32_t>(length - 2);
}

// Password characters and time-stamp digits interleaved: d7, the first
// character, d6, the other characters, d5 .. d0.
constexpr size_t stamp_digits = 8;

} // namespace

extern "C" int32_t Ovra_string_repack(const char *password, int32_t variant, char *output)
{
  const size_t n = strlen(password);
  if (n == 0) {
    output[0] = '\0';
    return 0;
  }
  char digits[stamp_digits + 1];
  snprintf(digits, sizeof digits, "%08X", static_cast<uint32_t>(time(nullptr)));
  Block work(n + stamp_digits);
  if (!work)
    return -999;
  size_t at = 0;
  work[at++] = static_cast<unsigned char>(digits[7]);
  work[at++] = static_cast<unsigned char>(password[0]);
  work[at++] = static_cast<unsigned char>(digits[6]);
  memcpy(work.get() + at, password + 1, n - 1);
  at += n - 1;
  for (int digit = 5; digit >= 0; --digit)
    work[at++] = static_cast<unsigned char>(digits[digit]);
  return S_string_scramble(work.get(), at, variant, reinterpret_cast<unsigned char *>(output));
}

extern "C" int32_t Ovra_string_unpack(const char *scrambled, int32_t variant, char *output,
                                      uint32_t *stamp)
{
  output[0] = '\0';
  if (stamp != nullptr)
    *stamp = 0;
  const size_t length = strlen(scrambled);
  if (length == 0)
    return 0;
  Block work(length + 10);
  if (!work)
    return -999;
  const int32_t unscrambled = S_string_unscramble(
      reinterpret_cast<const unsigned char *>(scrambled), length, variant, work.get());
  // The stamp alone takes 8 bytes: anything up to that holds no password.
  if (unscrambled <= static_cast<int32_t>(stamp_digits))
    return 0;
  const auto m = static_cast<size_t>(unscrambled);

  const char digits[stamp_digits + 1] = {static_cast<char>(work[m - 1]),
                                         static_cast<char>(work[m - 2]),
                                         static_cast<char>(work[m - 3]),
                                         static_cast<char>(work[m - 4]),
                                         static_cast<char>(work[m - 5]),
                                         static_cast<char>(work[m - 6]),
                                         static_cast<char>(work[2]),
                                         static_cast<char>(work[0]),
                                         '\0'};
  if (stamp != nullptr) {
    unsigned value = 0;
    *stamp = sscanf(digits, "%8X", &value) == 1 ? value : 0;
  }
  output[0] = static_cast<char>(work[1]);
  memcpy(output + 1, work.get() + 3, m - 9);
  output[m - 8] = '\0';
  return static_cast<int32_t>(m - 8);
}

extern "C" int32_t VLS_string_repack(const char *password, int32_t peer_release, char *output)
{
  return Ovra_string_repack(password, variant_for(peer_release, true), output);
}

extern "C" int32_t VLS_string_unpack(const char *scrambled, int32_t peer_release, char *output,
                                     uint32_t *stamp)
{
  return Ovra_string_unpack(scrambled, variant_for(peer_release, false), output, stamp);
}

extern "C" int32_t VLS_string_mem2net(const char *password, char *output)
{
  return VLS_string_repack(password, 0, output);
}

extern "C" int32_t VLS_string_net2mem(const char *scrambled, char *output, uint32_t *stamp)
{
  return VLS_string_unpack(scrambled, 0, output, stamp);
}

extern "C" int32_t Ovra_get_jclient_key(char *buffer)
{
  const char *key = VLS_getenv(VLS_CLIENT_KEY_SETTING);
  const size_t length = key != nullptr ? strlen(key) : 0;
  if (length < 1 || length >= VLS_CLIENT_KEY_SIZE)
    key = vls_default_client_key;
  snprintf(buffer, VLS_CLIENT_KEY_SIZE, "%s", key);
  return 0;
}
