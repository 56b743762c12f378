#include "ops/relation.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace relation_test
{

namespace {

using Bytes = std::vector<int>;

Bytes compiled(const char *text, GK_ERROR_CODE expected = GK_SUCCESS) {
  GK_RELATION_CODE *code = reinterpret_cast<GK_RELATION_CODE *>(&code);
  EXPECT_EQ(GkCompareCompile(text, &code), expected) << text;
  Bytes bytes;
  if (expected != GK_SUCCESS) {
    EXPECT_EQ(code, nullptr);
    return bytes;
  }
  size_t i = 0;
  do bytes.push_back(code[i]);
  while (code[i++] != 0);
  std::free(code);
  return bytes;
}

struct CompileCase {
  const char *text;
  Bytes code;
};

class Compile : public testing::TestWithParam<CompileCase> {};

TEST_P(Compile, Bytes) { EXPECT_EQ(compiled(GetParam().text), GetParam().code) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Texts, Compile,
    testing::Values(CompileCase{"G1 TOUCH G2", {18, 0x84, 28, 0}}, CompileCase{"g2 in g1", {17, 0x48, 28, 0}},
                    CompileCase{"G1 NOT DISJOINT G2", {21, 0x84, 27, 28, 0}}, CompileCase{"G1 = G2", {16, 0x84, 28, 0}},
                    CompileCase{"G1 EQUAL G2", {16, 0x84, 28, 0}}, CompileCase{"EQUAL(G1,G2) = TRUE", {16, 0x84, 28, 0}},
                    CompileCase{"G1 NOT EQUAL G2", {16, 0x84, 27, 28, 0}},
                    CompileCase{"DIM(G1.BOUNDARY, G2.INTERIOR) >= LINEAR", {26, 0x96, 2, 7, 28, 0}},
                    CompileCase{"DIM(G1) NOT EQUAL NIL", {25, 8, 4, 9, 28, 0}}, CompileCase{"DIM(G1) = AREA", {25, 8, 3, 6, 28, 0}},
                    CompileCase{"G1 TOUCH G2 OR G1 CROSS G2", {18, 0x84, 13, 6, 19, 0x84, 28, 0}},
                    CompileCase{"G1 TOUCH G2 AND G1 IN G2 OR G1 CROSSES G2", {18, 0x84, 14, 10, 17, 0x84, 13, 10, 19, 0x84, 28, 0}},
                    CompileCase{"(G1 IN G2 OR G1 TOUCH G2) OR G1 DISJOINT G2", {17, 0x84, 13, 6, 18, 0x84, 13, 10, 21, 0x84, 28, 0}},
                    CompileCase{"G1 TOUCH G2 OR G1 IN G2 XOR G1 CROSS G2", {18, 0x84, 13, 6, 17, 0x84, 5, 19, 0x84, 12, 28, 0}},
                    CompileCase{"RELATE(G1, G2, 'T*F**F***')", {23, 0x02, 0x06, 0x80, 28, 0}},
                    CompileCase{"RELATE(G2, G1, \"T*F**F***\")", {23, 0x80, 0x04, 0x28, 28, 0}},
                    CompileCase{"RELATE(G1,G2,'212101212')", {23, 0x4A, 18, 36, 20, 4, 28, 0}},
                    CompileCase{"G1.BOUNDARY INTERSECT G2.INTERIOR", {22, 0x96, 28, 0}},
                    CompileCase{"TOUCH(G1, G2) = FALSE", {18, 0x84, 27, 28, 0}},
                    CompileCase{"TOUCH(G1, G2) != TRUE", {18, 0x84, 27, 28, 0}}, CompileCase{"G1 =@ G2", {17, 0x84, 28, 0}},
                    CompileCase{"TOPOFORM = TRUE", {24, 28, 0}}));

TEST(CompileErrors, RefusedTexts) {
  for (const char *text : {"G1 != G2", "G1.BOUNDARY TOUCH G2", "G1 TOUCH G1", "", "   ", "G1\tTOUCH G2", "DIM(G1) = 2",
                           "G12 TOUCH G2", "G1 TOUCH G2 AND", "(G1 TOUCH G2", "G1 TOUCH G2)", "G1 TOUCH G2 G1",
                           "INTERSECTIONSX(G1, G2) = TRUE", "RELATE(G1,G2,'T*F**F**')", "RELATE(G1,G2,'T*F**F**X')",
                           "G1 BOUNDARY", "G1. BOUNDARY INTERSECT G2", "TOPOFORM(G1, G2) = TRUE", "G1 TOUCH G2 = TRUE",
                           "DIM(G1, G1) = AREA", "TRUE"})
    compiled(text, GK_FAILURE);
  GK_RELATION_CODE *code = nullptr;
  EXPECT_EQ(GkCompareCompile(nullptr, &code), GK_NULL_ARGUMENT);
  EXPECT_EQ(GkCompareCompile("G1 IN G2", nullptr), GK_NULL_ARGUMENT);
}

TEST(CompileErrors, CodeBeyondItsLimitsIsRefused) {
  std::string text = "G1 TOUCH G2";
  for (int i = 0; i < 99; ++i) text += " OR G1 TOUCH G2";
  compiled(text.c_str(), GK_FAILURE);
  std::string nested(99, '(');
  compiled((nested + "G1 IN G2" + std::string(99, ')')).c_str(), GK_FAILURE);
}

TEST(CodeRelease, LongPatternsNeedRelease2) {
  GK_RELATION_CODE *code = nullptr;
  ASSERT_EQ(GkCompareCompile("RELATE(G1,G2,'T*F**F***')", &code), GK_SUCCESS);
  EXPECT_EQ(GkCodeRelease(code), 1);
  std::free(code);
  ASSERT_EQ(GkCompareCompile("G1 IN G2 AND RELATE(G1,G2,'2FF1FF212')", &code), GK_SUCCESS);
  EXPECT_EQ(GkCodeRelease(code), 2);
  std::free(code);
  EXPECT_EQ(GkCodeRelease(nullptr), 1);
}

/* G1 an area inside the area G2, touching nothing. */
constexpr int32_t kWithin[9] = {-1, 1, -1, -1, 2, -1, 1, 2, 2};
/* A line G1 that ends on the boundary of the area G2 from outside. */
constexpr int32_t kLineTouchesArea[9] = {-1, -1, 0, 0, -1, 1, 1, 2, 2};
constexpr GK_RELATION_WORD kComputed = 0x8000;

int32_t evaluate(const char *text, GK_SHAPE_KIND k1, GK_SHAPE_KIND k2, const int32_t *m, GK_RELATION_WORD word = kComputed) {
  GK_RELATION_CODE *code = nullptr;
  EXPECT_EQ(GkCompareCompile(text, &code), GK_SUCCESS) << text;
  const int32_t result = GkEvaluateRelation(k1, k2, word, m, code);
  std::free(code);
  return result;
}

TEST(Evaluate, PredicatesOnAMatrix) {
  struct Case {
    const char *text;
    int32_t within;
  };
  const Case cases[] = {{"G1 IN G2", 1},          {"G2 CONTAIN G1", 1},       {"G1 CONTAIN G2", 0},   {"G2 IN G1", 0},
                        {"G1 DISJOINT G2", 0},    {"G1 TOUCH G2", 0},         {"G1 OVERLAP G2", 0},   {"G1 INTERSECT G2", 1},
                        {"G1.BOUNDARY INTERSECT G2.BOUNDARY", 0},             {"RELATE(G1,G2,'T*F**F***')", 1},
                        {"RELATE(G2,G1,'T*F**F***')", 0},                     {"RELATE(G1,G2,'2FF1FF212')", 1},
                        {"RELATE(G1,G2,'2FF1FF211')", 0},                     {"DIM(G1, G2) = AREA", 1},
                        {"DIM(G1.BOUNDARY) = LINEAR", 1},                     {"DIM(G2.EXTERIOR) = AREA", 1},
                        {"G1 IN G2 XOR G2 CONTAIN G1", 0},                    {"G1 TOUCH G2 XOR G1 IN G2", 1}};
  for (const Case &c : cases) EXPECT_EQ(evaluate(c.text, GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin), c.within) << c.text;
}

TEST(Evaluate, TouchOfALineAndAnArea) {
  EXPECT_EQ(evaluate("G1 TOUCH G2", GK_SHAPE_LINE, GK_SHAPE_AREA, kLineTouchesArea), 1);
  int32_t crossing[9];
  std::copy(std::begin(kLineTouchesArea), std::end(kLineTouchesArea), crossing);
  crossing[GK_CELL_II] = 1;
  EXPECT_EQ(evaluate("G1 TOUCH G2", GK_SHAPE_LINE, GK_SHAPE_AREA, crossing), 0);
  EXPECT_EQ(evaluate("G1 CROSS G2", GK_SHAPE_LINE, GK_SHAPE_AREA, crossing), 1);
  EXPECT_EQ(evaluate("DIM(G1.BOUNDARY) = NIL", GK_SHAPE_POINT, GK_SHAPE_AREA, kLineTouchesArea), 1);
}

TEST(Evaluate, JumpsOutOfGroupsLandOnTheOuterConnective) {
  /* G1 IN G2 is false for the touching line; true for the area within. */
  EXPECT_EQ(evaluate("(G1 IN G2 AND G1 TOUCH G2) AND G1 INTERSECT G2", GK_SHAPE_LINE, GK_SHAPE_AREA, kLineTouchesArea), 0);
  EXPECT_EQ(evaluate("(G1 IN G2 OR G1 TOUCH G2) OR G1 DISJOINT G2", GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin), 1);
  EXPECT_EQ(evaluate("(G1 TOUCH G2 OR G1 DISJOINT G2) AND G1 IN G2", GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin), 0);
  EXPECT_EQ(evaluate("G1 TOUCH G2 OR G1 IN G2 AND G1 INTERSECT G2", GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin), 1);
}

TEST(Evaluate, OrderOfChecks) {
  EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_NIL, GK_SHAPE_AREA, kComputed, kWithin, nullptr), 1);
  EXPECT_EQ(evaluate("G1 DISJOINT G2", GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin, 0), 0) << "relation not computed";
  EXPECT_EQ(evaluate("G1 DISJOINT G2", GK_SHAPE_NIL, GK_SHAPE_AREA, kWithin), GK_INVALID_KIND);
  const GK_RELATION_CODE end[] = {28, 0};
  EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_AREA, kComputed, kWithin, end), 1);
}

TEST(Evaluate, MalformedCodeIsRefused) {
  const std::vector<std::vector<GK_RELATION_CODE>> codes = {
      {6, 28, 0},                  /* pops from an empty stack */
      {29, 28, 0},                 /* unknown opcode */
      {18, 0},                     /* operand missing */
      {18, 0x88, 28, 0},           /* both halves name G1 */
      {13, 9, 28, 0},              /* jump beyond the code */
      {1, 13, 0x01, 28, 0},        /* jump backwards */
      {18, 0x84, 13, 3, 28, 0},    /* jump into an operand */
      {23, 0x03, 0x80, 28, 0},     /* pattern cut short */
      {23, 0x3F, 0x80, 0x80, 28, 0}, /* pattern code 3 does not exist */
      {25, 0x02, 28, 0},           /* part code of no shape */
  };
  for (const auto &code : codes)
    EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_AREA, kComputed, kWithin, code.data()), GK_FAILURE)
        << static_cast<int>(code[0]);
  std::vector<GK_RELATION_CODE> deep(255, 1);
  deep.push_back(28);
  deep.push_back(0);
  EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_AREA, kComputed, kWithin, deep.data()), 1) << "255 pushes fit";
  std::vector<GK_RELATION_CODE> unterminated(300, 1);
  unterminated.push_back(0);
  EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_AREA, kComputed, kWithin, unterminated.data()), GK_FAILURE);
}

TEST(Evaluate, RandomCodeNeverRunsAstray) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> length(0, 40), byte(1, 255), small(1, 30);
  for (int round = 0; round < 20000; ++round) {
    std::vector<GK_RELATION_CODE> code;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) code.push_back(static_cast<GK_RELATION_CODE>(round % 2 ? small(rng) : byte(rng)));
    code.push_back(0);
    const int32_t r = GkEvaluateRelation(GK_SHAPE_LINE, GK_SHAPE_AREA, kComputed, kWithin, code.data());
    ASSERT_TRUE(r == 0 || r == 1 || r == GK_FAILURE) << r;
    const int32_t release = GkCodeRelease(code.data());
    ASSERT_TRUE(release == 1 || release == 2);
  }
}

/* Random expressions over tests of known truth, checked against a direct
   reading of the binding rules: AND loosest, OR and XOR left to right. */
class ExpressionMaker {
public:
  explicit ExpressionMaker(unsigned seed) : rng_(seed) {
    for (const char *test : {"G1 TOUCH G2", "G1 IN G2", "G2 CONTAIN G1", "G1 DISJOINT G2", "G1 NOT DISJOINT G2",
                             "DIM(G1.BOUNDARY, G2.INTERIOR) >= LINEAR", "RELATE(G2, G1, '0F1*T2F**')", "TOPOFORM != FALSE",
                             "G1.BOUNDARY INTERSECT G2.EXTERIOR", "EQUAL(G1,G2) = TRUE"})
      tests_.push_back({test, evaluate(test, GK_SHAPE_AREA, GK_SHAPE_AREA, kWithin) == 1});
  }

  bool make(int depth, std::string &text) {
    std::uniform_int_distribution<int> items(1, 4), coin(0, 3), connective(0, 2);
    std::uniform_int_distribution<size_t> test(0, tests_.size() - 1);
    std::vector<bool> segment; /* values of the AND-separated segments */
    bool current = false;
    const int n = items(rng_);
    int pendingOp = -1;
    for (int k = 0; k < n; ++k) {
      bool value;
      if (depth < 3 && coin(rng_) == 0) {
        text += "(";
        value = make(depth + 1, text);
        text += ")";
      } else {
        const auto &t = tests_[test(rng_)];
        text += t.first;
        value = t.second;
      }
      if (pendingOp == 1)
        current = current || value;
      else if (pendingOp == 2)
        current = current != value;
      else
        current = value;
      if (k + 1 == n) break;
      pendingOp = connective(rng_);
      text += pendingOp == 0 ? " AND " : pendingOp == 1 ? " OR " : " XOR ";
      if (pendingOp == 0) {
        segment.push_back(current);
        pendingOp = -1;
      }
    }
    segment.push_back(current);
    bool all = true;
    for (bool v : segment) all = all && v;
    return all;
  }

private:
  std::mt19937 rng_;
  std::vector<std::pair<const char *, bool>> tests_;
};

TEST(Compile, JumpsMatchTheBindingRules) {
  ExpressionMaker maker(23);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const bool expected = maker.make(0, text);
    GK_RELATION_CODE *code = nullptr;
    const GK_ERROR_CODE rc = GkCompareCompile(text.c_str(), &code);
    if (rc == GK_FAILURE && text.size() > 200) continue; /* beyond the code's 256 bytes */
    ASSERT_EQ(rc, GK_SUCCESS) << text;
    EXPECT_EQ(GkEvaluateRelation(GK_SHAPE_AREA, GK_SHAPE_AREA, kComputed, kWithin, code), expected ? 1 : 0) << text;
    std::free(code);
  }
}

} // namespace

} // namespace relation_test
