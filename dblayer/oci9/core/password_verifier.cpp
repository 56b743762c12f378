// Salted verifiers: PBKDF2 with HMAC-SHA-256 over the upper-cased password.
#include "core/password_verifier.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <string.h>
#include <vector>

#include "vlm_codepage.h"

namespace
{

// Costly enough to slow a guesser down, cheap enough for the rare check.
constexpr int kIterations = 10000;

// The digest of `password` in upper case with `salt`; false on failure.
bool digest_of(const char *password, const uint8_t *salt, size_t salt_size, uint8_t *digest,
               size_t digest_size)
{
  std::vector<char> upper(password, password + std::strlen(password) + 1);
  VLS_ToUpper(upper.data(), nullptr);
  const bool made = PKCS5_PBKDF2_HMAC(upper.data(), static_cast<int>(upper.size() - 1), salt,
                                      static_cast<int>(salt_size), kIterations, EVP_sha256(),
                                      static_cast<int>(digest_size), digest) == 1;
  explicit_bzero(upper.data(), upper.size());
  return made;
}

} // namespace

int32_t db_password_verifier_make(DB_PASSWORD_VERIFIER *verifier, const char *password)
{
  db_password_verifier_clear(verifier);
  if (password == nullptr ||
      RAND_bytes(verifier->salt, static_cast<int>(sizeof verifier->salt)) != 1 ||
      !digest_of(password, verifier->salt, sizeof verifier->salt, verifier->digest,
                 sizeof verifier->digest)) {
    db_password_verifier_clear(verifier);
    return -1;
  }
  verifier->set = 1;
  return 0;
}

int32_t db_password_verifier_matches(const DB_PASSWORD_VERIFIER *verifier, const char *password)
{
  if (verifier->set == 0 || password == nullptr)
    return 0;
  uint8_t digest[sizeof verifier->digest];
  const bool made =
      digest_of(password, verifier->salt, sizeof verifier->salt, digest, sizeof digest);
  const bool same = made && CRYPTO_memcmp(digest, verifier->digest, sizeof digest) == 0;
  explicit_bzero(digest, sizeof digest);
  return same ? 1 : 0;
}

void db_password_verifier_clear(DB_PASSWORD_VERIFIER *verifier)
{
  explicit_bzero(verifier, sizeof *verifier);
}
