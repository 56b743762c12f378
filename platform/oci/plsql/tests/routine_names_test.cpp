// Names of the routines and types made for PL/SQL: quoted where written
// quoted, and made where the code that calls them can find them later.
#include <gtest/gtest.h>

#include "plsql/block.h"
#include "plsql/stored_code.h"

namespace vlmoci::plsql
{
namespace
{

std::string stored(const char *text)
{
  sql::Tokens tokens;
  EXPECT_EQ(sql::tokenize(text, tokens).code, 0) << text;
  std::string out;
  int error = 0;
  EXPECT_TRUE(translate_stored_code(tokens, out, error)) << text;
  EXPECT_EQ(error, 0) << text;
  return out;
}

TEST(RoutineNames, NestedRoutinesOfStoredCodeStayWithIt)
{
  struct Case {
    const char *text;
    std::vector<const char *> expected;
  };
  const Case cases[] = {
      // No owner written: the current schema, not the creating session's temporary one.
      {"CREATE OR REPLACE PROCEDURE p IS FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; BEGIN "
       "NULL; END;",
       {"FUNCTION vlm_sub_p_f() RETURNS"}},
      {"CREATE OR REPLACE PROCEDURE vlm.p IS FUNCTION \"f x;y\" RETURN NUMBER IS BEGIN RETURN 1; "
       "END;"
       " BEGIN NULL; END;",
       {"FUNCTION vlm.\"vlm_sub_p_F X;Y\"() RETURNS"}},
      {"CREATE OR REPLACE PROCEDURE vlm.p IS PROCEDURE q IS PROCEDURE r IS BEGIN NULL; END; BEGIN "
       "r; END;"
       " BEGIN q; END;",
       {"PROCEDURE vlm.vlm_sub_p_q_r()", "PROCEDURE vlm.vlm_sub_p_q()", "CALL vlm.vlm_sub_p_q_r()",
        "CALL vlm.vlm_sub_p_q()"}},
      // A trigger's own routines are made with it.
      {"CREATE OR REPLACE TRIGGER vlm.trg BEFORE INSERT ON vlm.t FOR EACH ROW"
       " DECLARE FUNCTION f RETURN NUMBER IS BEGIN RETURN 1; END; BEGIN :new.a := f; END;",
       {"FUNCTION vlm.vlm_sub_trg_f() RETURNS", "NEW.a := vlm.vlm_sub_trg_f()"}},
  };
  for (const Case &c : cases) {
    const std::string out = stored(c.text);
    EXPECT_EQ(out.find("pg_temp.vlm_sub"), std::string::npos) << out;
    for (const char *part : c.expected)
      EXPECT_NE(out.find(part), std::string::npos) << part << " in\n" << out;
  }
}

TEST(RoutineNames, AStandaloneRoutineResolvesNamesInTheSchemaItIsMadeIn)
{
  // The procedure and the routine it declares.
  const std::string other =
      stored("CREATE PROCEDURE other.p IS PROCEDURE q IS BEGIN NULL; END; BEGIN q; END;");
  const std::string path = "SECURITY DEFINER SET search_path = other, public, pg_temp";
  const auto first = other.find(path);
  ASSERT_NE(first, std::string::npos) << other;
  EXPECT_NE(other.find(path, first + 1), std::string::npos) << other;
  // A package's routines keep their owner's schema.
  const std::string package =
      stored("CREATE OR REPLACE PACKAGE BODY vlm.pk IS PROCEDURE q IS BEGIN NULL; END; END pk;");
  EXPECT_NE(package.find("SET search_path = \"$user\""), std::string::npos) << package;
  EXPECT_NE(stored("CREATE PROCEDURE p IS BEGIN NULL; END;")
                .find("SECURITY DEFINER SET search_path = \"$user\", public, pg_temp"),
            std::string::npos);
}

TEST(RoutineNames, QuotedNamesOfABlockStayQuoted)
{
  sql::Tokens tokens;
  ASSERT_EQ(sql::tokenize("DECLARE TYPE r IS RECORD (\"a;b\" NUMBER); x r;"
                          " CURSOR c (\"p;q\" NUMBER) IS SELECT \"p;q\" FROM dual;"
                          " PROCEDURE \"n;m\" IS BEGIN NULL; END; BEGIN \"n;m\"; END;",
                          tokens)
                .code,
            0);
  Block block;
  ASSERT_EQ(translate_block(tokens, block), 0);
  EXPECT_NE(block.types.find("AS (\"A;B\" numeric)"), std::string::npos) << block.types;
  EXPECT_NE(block.types.find("_N;M\"() LANGUAGE"), std::string::npos) << block.types;
  EXPECT_NE(block.body.find("c CURSOR ( \"P;Q\" numeric)"), std::string::npos) << block.body;
}

} // namespace
} // namespace vlmoci::plsql
