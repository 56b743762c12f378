#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/password_verifier.h"

namespace
{

bool holds_text(const DB_PASSWORD_VERIFIER &verifier, const std::string &text)
{
  const auto *bytes = reinterpret_cast<const char *>(&verifier);
  return std::search(bytes, bytes + sizeof verifier, text.begin(), text.end()) !=
         bytes + sizeof verifier;
}

TEST(PasswordVerifier, SaltedAndNeverTheTextItself)
{
  DB_PASSWORD_VERIFIER first{};
  DB_PASSWORD_VERIFIER second{};
  ASSERT_EQ(db_password_verifier_make(&first, "Tiger"), 0);
  ASSERT_EQ(db_password_verifier_make(&second, "Tiger"), 0);
  EXPECT_NE(std::memcmp(first.salt, second.salt, sizeof first.salt), 0);
  EXPECT_NE(std::memcmp(first.digest, second.digest, sizeof first.digest), 0);
  for (const char *text : {"Tiger", "TIGER"})
    EXPECT_FALSE(holds_text(first, text)) << text;
  EXPECT_EQ(db_password_verifier_matches(&first, "tiger"), 1);
  EXPECT_EQ(db_password_verifier_matches(&second, "TIGER"), 1);

  db_password_verifier_clear(&first);
  EXPECT_EQ(db_password_verifier_matches(&first, "Tiger"), 0);
  EXPECT_EQ(db_password_verifier_make(&first, nullptr), -1);
  EXPECT_EQ(db_password_verifier_matches(&first, ""), 0);
}

// Any length is confirmed whole, never by a part of it.
TEST(PasswordVerifier, LongPasswordsWhole)
{
  const std::string password(40, 'p');
  DB_PASSWORD_VERIFIER verifier{};
  ASSERT_EQ(db_password_verifier_make(&verifier, password.c_str()), 0);
  EXPECT_EQ(db_password_verifier_matches(&verifier, password.c_str()), 1);
  EXPECT_EQ(db_password_verifier_matches(&verifier, password.substr(0, 32).c_str()), 0);
  EXPECT_EQ(db_password_verifier_matches(&verifier, (password + "p").c_str()), 0);
}

} // namespace
