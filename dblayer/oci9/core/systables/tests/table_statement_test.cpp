#include "core/systables/table_statement.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

const std::vector<DB_SYSTAB_CONSTRAINT> kConstraints = {
    {"t_uk UNIQUE (a)", true},
    {"t_pk PRIMARY KEY (b)", true},
    {"t_fk FOREIGN KEY (c) REFERENCES u (c)", false}};

constexpr const char *kIndex = "PCTFREE 5 INITRANS 2 STORAGE (FREELISTS 4 INITIAL 40K NEXT 40K "
                               "MINEXTENTS 1 MAXEXTENTS 200 PCTINCREASE 0)";
constexpr const char *kTable = "PCTFREE 5 PCTUSED 90 INITRANS 1 STORAGE (FREELISTS 4 INITIAL 40K "
                               "NEXT 40K MINEXTENTS 1 MAXEXTENTS 200 PCTINCREASE 0)";

TEST(SystemTableStatement, BuiltInClausesWithoutTheKeyword)
{
  DB_SYSTAB_CONFIG config{};
  config.hit_count = 99;
  std::snprintf(config.clauses[DB_SYSTAB_B_STORAGE], DB_SYSTAB_CLAUSE_SIZE, "%s", "ignored");
  EXPECT_EQ(db_systab_create_statement("t", "a INTEGER", kConstraints, &config),
            std::string("CREATE TABLE t (a INTEGER, CONSTRAINT t_uk UNIQUE (a) USING INDEX ") +
                kIndex + ", CONSTRAINT t_pk PRIMARY KEY (b) USING INDEX " + kIndex +
                ", CONSTRAINT t_fk FOREIGN KEY (c) REFERENCES u (c)) " + kTable);
}

TEST(SystemTableStatement, ConfiguredClausesAfterTheForeignKeys)
{
  DB_SYSTAB_CONFIG config{};
  config.hit_count = 100;
  // Without clauses the built-in ones serve, the foreign key first.
  EXPECT_EQ(db_systab_create_statement("t", "a INTEGER", kConstraints, &config),
            std::string("CREATE TABLE t (a INTEGER, CONSTRAINT t_fk FOREIGN KEY (c) REFERENCES u "
                        "(c), CONSTRAINT t_uk UNIQUE (a) USING INDEX ") +
                kIndex + ", CONSTRAINT t_pk PRIMARY KEY (b) USING INDEX " + kIndex + ") " + kTable);
  std::snprintf(config.clauses[DB_SYSTAB_B_STORAGE], DB_SYSTAB_CLAUSE_SIZE, "%s", "PCTFREE 8");
  std::snprintf(config.clauses[DB_SYSTAB_B_INDEX_USER], DB_SYSTAB_CLAUSE_SIZE, "%s", "PCTFREE 9");
  EXPECT_EQ(db_systab_create_statement("t", "a INTEGER", kConstraints, &config),
            "CREATE TABLE t (a INTEGER, CONSTRAINT t_fk FOREIGN KEY (c) REFERENCES u (c), "
            "CONSTRAINT t_uk UNIQUE (a) USING INDEX PCTFREE 9, CONSTRAINT t_pk PRIMARY KEY (b) "
            "USING INDEX PCTFREE 9) PCTFREE 8");
}

} // namespace
