// A salted verifier of a password: enough to confirm a password given
// later, never to recover it.
#pragma once

#include <stdint.h>

struct DB_PASSWORD_VERIFIER {
  uint8_t salt[16];
  uint8_t digest[32];
  int32_t set; // 0 until made: nothing is then confirmed
};

// Makes the verifier of `password` taken in upper case; 0, or -1 (the
// verifier left unset) when no salt could be drawn.
int32_t db_password_verifier_make(DB_PASSWORD_VERIFIER *verifier, const char *password);

// 1 when `password`, taken in upper case, is the one the verifier was made
// of; 0 otherwise and for an unset verifier or a null password.
int32_t db_password_verifier_matches(const DB_PASSWORD_VERIFIER *verifier, const char *password);

// Forgets the verifier.
void db_password_verifier_clear(DB_PASSWORD_VERIFIER *verifier);
