// Texts run by EXECUTE IMMEDIATE: translated like top-level statements,
// written out or built at run time.
#include <gtest/gtest.h>

#include <string>

#include "plsql/block.h"
#include "plsql/dynamic_sql.h"

namespace vlmoci::plsql
{
namespace
{

TEST(DynamicSql, TextsTranslateAsTopLevelStatements)
{
  struct Case {
    const char *oracle;
    const char *postgres; // expected text, or a part of it
  };
  const Case cases[] = {
      {"CREATE TABLE t (a NUMBER(10)) PCTFREE 10 STORAGE (INITIAL 64K)",
       "CREATE TABLE t (a numeric(10))"},
      {"TRUNCATE TABLE t REUSE STORAGE",
       "SELECT oracompat.truncate_table('t');\nSELECT oracompat.end_transaction('commit')"},
      {"INSERT INTO t VALUES (:1, :2)", "INSERT INTO t VALUES ($1, $2)"},
      // Values go by position: a name used twice takes two.
      {"UPDATE t SET a = :x, b = :y WHERE c = :x", "UPDATE t SET a = $1, b = $2 WHERE c = $3"},
      {"SELECT COUNT(*) FROM t WHERE ROWNUM = 1", "LIMIT 1"},
      {"COMMIT", "SELECT oracompat.end_transaction('commit')"},
      {"rollback work", "SELECT oracompat.end_transaction('rollback')"},
      {"BEGIN INSERT INTO t VALUES (1); END;", "DO $vlm_block$DECLARE"},
  };
  for (const Case &c : cases) {
    std::string out;
    sql::TranslationError e = dynamic_statement(c.oracle, out);
    EXPECT_EQ(e.code, 0) << c.oracle << ": " << e.message;
    EXPECT_NE(out.find(c.postgres), std::string::npos) << c.oracle << " gave\n" << out;
  }
}

TEST(DynamicSql, TextsThatDoNotRunAreOracleErrors)
{
  struct Case {
    const char *oracle;
    int code;
  };
  const Case cases[] = {
      {"SELEC * FROM t", 900},
      {"CREATE TABLE t (a NUMBER);", 911},
      {"BEGIN :x := 1; END;", 3001},
      {"DECLARE PRAGMA AUTONOMOUS_TRANSACTION; BEGIN COMMIT; END;", 3001},
      {"", 6535},
      {"  ", 900},
  };
  for (const Case &c : cases) {
    std::string out;
    sql::TranslationError e = dynamic_statement(c.oracle, out);
    EXPECT_EQ(e.code, c.code) << c.oracle;
    EXPECT_EQ(e.message.rfind("ORA-", 0), 0u) << e.message;
  }
}

std::string block_body(const char *text)
{
  sql::Tokens tokens;
  EXPECT_EQ(sql::tokenize(text, tokens).code, 0);
  Block block;
  EXPECT_EQ(translate_block(tokens, block), 0) << text;
  return block.body;
}

TEST(DynamicSql, ALiteralIsTranslatedWithItsBlockAndABuiltTextWhenItRuns)
{
  const std::string literal =
      block_body("BEGIN EXECUTE IMMEDIATE 'TRUNCATE TABLE t REUSE STORAGE'; END;");
  EXPECT_NE(literal.find("EXECUTE 'SELECT oracompat.truncate_table(''t'');"), std::string::npos)
      << literal;

  const std::string built = block_body(
      "DECLARE n NUMBER; t VARCHAR2(30) := 'T'; BEGIN "
      "EXECUTE IMMEDIATE 'SELECT COUNT(*) FROM ' || t || ' WHERE a = :1' INTO n USING 5; END;");
  EXPECT_NE(
      built.find("EXECUTE oracompat.dynamic_sql('SELECT COUNT(*) FROM ' OPERATOR(oracompat.||) t"),
      std::string::npos)
      << built;
  EXPECT_NE(built.find(") INTO STRICT n USING 5;"), std::string::npos) << built;

  // A literal that does not translate fails when it runs, with its Oracle error.
  const std::string wrong = block_body("BEGIN EXECUTE IMMEDIATE 'SELEC 1'; END;");
  EXPECT_NE(wrong.find("EXECUTE oracompat.dynamic_sql('SELEC 1')"), std::string::npos) << wrong;
}

} // namespace
} // namespace vlmoci::plsql
