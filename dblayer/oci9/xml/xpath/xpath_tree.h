// The expression tree of an XPath constraint: location paths with their
// predicate lists, parenthesised groups and the connectors between them.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

// Operator codes; they index db_xpath_operator_text.
constexpr int32_t DB_XPATH_NONE = 0;
constexpr int32_t DB_XPATH_AND = 1;
constexpr int32_t DB_XPATH_OR = 2;
constexpr int32_t DB_XPATH_EQ = 3;
constexpr int32_t DB_XPATH_NE = 4;
constexpr int32_t DB_XPATH_LE = 5;
constexpr int32_t DB_XPATH_LT = 6;
constexpr int32_t DB_XPATH_GE = 7;
constexpr int32_t DB_XPATH_GT = 8;
constexpr int32_t DB_XPATH_CONTAINS = 9;

// Kinds of a comparison value.
constexpr int32_t DB_XPATH_NO_VALUE = 0;
constexpr int32_t DB_XPATH_NUMBER = 1;
constexpr int32_t DB_XPATH_STRING = 2;

// Node kinds.
constexpr int32_t DB_XPATH_TEST = 0;
constexpr int32_t DB_XPATH_GROUP = 1;

// Status codes of the parse and their detail codes.
constexpr int32_t DB_XPATH_SYNTAX = -345;
constexpr int32_t DB_XPATH_UNSUPPORTED = -346;
constexpr int32_t DB_XPATH_ALIAS_SYNTAX = -351;
constexpr int32_t DB_XPATH_PREDICATE_TOKEN = -352;
constexpr int32_t DB_XPATH_PREDICATE_OPERATOR = -353;
constexpr int32_t DB_XPATH_CONTAINS_SYNTAX = -354;
constexpr int32_t DB_XPATH_EMPTY_ELEMENT = -355;
constexpr int32_t DB_XPATH_TOKEN = -356;

// "AND", "OR", "=", "!=", "<=", "<", ">=", ">", "CONTAINS" by operator code.
const char *db_xpath_operator_text(int32_t op);

// One test of a predicate list, or a parenthesised group of tests.
struct XpathPredicate {
  int32_t kind = DB_XPATH_TEST;
  std::string path;  // the location path the predicate belongs to
  std::string name;  // element or attribute name, "." or empty; an alias number
  std::string value; // without quotes; a number in its canonical form
  int32_t value_type = DB_XPATH_NO_VALUE;
  int32_t op = DB_XPATH_NONE;
  bool attribute = false;
  bool alias_test = false;
  std::unique_ptr<XpathPredicate> group;
  std::unique_ptr<XpathPredicate> next;
  int32_t connector = DB_XPATH_NONE; // to next
  std::string logfile;
};

// One location path with its predicates, or a parenthesised group.
struct XpathExpression {
  int32_t kind = DB_XPATH_TEST;
  bool alias_step = false;
  std::string path; // with the prefix of the path it continues
  std::unique_ptr<XpathPredicate> predicates;
  std::unique_ptr<XpathExpression> group;
  std::unique_ptr<XpathExpression> next;
  int32_t connector = DB_XPATH_NONE; // to next
  std::string logfile;
};
