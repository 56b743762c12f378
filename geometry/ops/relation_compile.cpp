/* Compiler of relation texts: scanner, parser and code emitter. */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ops/relation.h"
#include "ops/relation_code.h"

namespace gkops::relation {

namespace {

/* The keyword table, sorted by byte value; a keyword's index is its token number. */
constexpr std::array<const char *, 36> kKeywords = {
    "AND", "AREA", "BOUNDARY", "CONTAIN", "CONTAINS", "CROSS", "CROSSES", "DIM", "DISJOINT", "EQUAL", "EQUALS", "EXTERIOR",
    "FALSE", "G1", "G2", "IDENTICAL", "IN", "INSIDE", "INTERIOR", "INTERSECT", "INTERSECTION", "INTERSECTS", "LINEAR",
    "NIL", "NOT", "NULL", "OR", "OVERLAP", "OVERLAPS", "POINT", "RELATE", "TOPOFORM", "TOUCH", "TOUCHES", "TRUE", "XOR"};

enum Keyword {
  kwAnd = 0, kwArea = 1, kwBoundary = 2, kwContain = 3, kwCross = 5, kwDim = 7, kwDisjoint = 8, kwEqual = 9,
  kwExterior = 11, kwFalse = 12, kwG1 = 13, kwG2 = 14, kwIdentical = 15, kwIn = 16, kwInterior = 18, kwIntersect = 19,
  kwLinear = 22, kwNil = 23, kwNot = 24, kwOr = 26, kwOverlap = 27, kwPoint = 29, kwRelate = 30, kwTopoform = 31,
  kwTouch = 32, kwTrue = 34, kwXor = 35
};

/* Synonyms become their main keyword. */
int mainKeyword(int index) {
  switch (index) {
  case 4: return kwContain;
  case 6: return kwCross;
  case 10: return kwEqual;
  case 17: return kwIn;
  case 20:
  case 21: return kwIntersect;
  case 25: return kwNil;
  case 28: return kwOverlap;
  case 33: return kwTouch;
  default: return index;
  }
}

constexpr size_t kMaxWord = 12;
constexpr size_t kMaxMarks = 99;
constexpr int kMaxOpen = 98;

struct CompileError {};

enum class Tok { Keyword, Operand, Open, Close, Comma, Compare, ShortPredicate, Pattern };

struct Token {
  Tok kind;
  int value;                    /* keyword index, part code or opcode */
  std::array<char, 9> pattern{}; /* RELATE pattern characters */
};

bool isPatternChar(char c) { return std::strchr("TF*012", c) != nullptr && c != '\0'; }

int lookup(const std::string &word) {
  const auto it = std::lower_bound(kKeywords.begin(), kKeywords.end(), word,
                                   [](const char *k, const std::string &w) { return std::strcmp(k, w.c_str()) < 0; });
  if (it == kKeywords.end() || word != *it) throw CompileError{};
  return static_cast<int>(it - kKeywords.begin());
}

std::vector<Token> scan(const std::string &text) {
  std::vector<Token> tokens;
  size_t i = 0;
  auto readWord = [&]() {
    const size_t start = i;
    ++i;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || text[i] == '1' || text[i] == '2')) ++i;
    if (i - start > kMaxWord) throw CompileError{};
    return lookup(text.substr(start, i - start));
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ') {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      const int keyword = mainKeyword(readWord());
      if (keyword == kwG1 || keyword == kwG2) {
        uint8_t part = keyword == kwG1 ? kG1 : kG2;
        if (i < text.size() && text[i] == '.') {
          ++i;
          if (i >= text.size() || text[i] < 'A' || text[i] > 'Z') throw CompileError{};
          const int suffix = readWord();
          if (suffix == kwBoundary)
            part |= kBoundary;
          else if (suffix == kwInterior)
            part |= kInterior;
          else if (suffix == kwExterior)
            part |= kExterior;
          else
            throw CompileError{};
        }
        tokens.push_back({Tok::Operand, part});
      } else if (keyword == kwBoundary || keyword == kwInterior || keyword == kwExterior) {
        throw CompileError{};
      } else if (keyword == kwEqual && !tokens.empty() && tokens.back().kind == Tok::Keyword && tokens.back().value == kwNot &&
                 !(tokens.size() >= 2 && tokens[tokens.size() - 2].kind == Tok::Operand)) {
        tokens.back() = {Tok::Compare, kNotEqual}; /* NOT EQUAL between values */
      } else {
        tokens.push_back({Tok::Keyword, keyword});
      }
    } else if (c == '(' || c == ')' || c == ',') {
      tokens.push_back({c == '(' ? Tok::Open : c == ')' ? Tok::Close : Tok::Comma, 0});
      ++i;
    } else if (c == '=') {
      const char n = i + 1 < text.size() ? text[i + 1] : '\0';
      static constexpr struct {
        char c;
        Opcode op;
      } shortForms[] = {{'!', kDisjoint}, {'&', kOverlap}, {'*', kTouch}, {'/', kCross}, {'?', kIntersect}, {'@', kIn}};
      const auto form = std::find_if(std::begin(shortForms), std::end(shortForms), [n](const auto &f) { return f.c == n; });
      if (n != '\0' && form != std::end(shortForms)) {
        tokens.push_back({Tok::ShortPredicate, form->op});
        i += 2;
      } else {
        tokens.push_back({Tok::Compare, kEqual});
        i += n == '=' ? 2 : 1;
      }
    } else if (c == '!') {
      if (i + 1 >= text.size() || text[i + 1] != '=') throw CompileError{};
      tokens.push_back({Tok::Compare, kNotEqual});
      i += 2;
    } else if (c == '<' || c == '>') {
      const bool orEqual = i + 1 < text.size() && text[i + 1] == '=';
      tokens.push_back({Tok::Compare, c == '<' ? (orEqual ? kLessEqual : kLess) : (orEqual ? kGreaterEqual : kGreater)});
      i += orEqual ? 2 : 1;
    } else if (c == '\'' || c == '"') {
      if (i + 10 >= text.size()) throw CompileError{}; /* nine characters and the closing quote */
      Token t{Tok::Pattern, 0};
      for (size_t k = 0; k < 9; ++k) {
        const char p = text[i + 1 + k];
        if (!isPatternChar(p)) throw CompileError{};
        t.pattern[k] = p;
      }
      if (text[i + 10] != '\'' && text[i + 10] != '"') throw CompileError{};
      tokens.push_back(t);
      i += 11;
    } else {
      throw CompileError{};
    }
  }
  return tokens;
}

/* Text position k of a pattern goes to matrix cell kPatternCell[k]. */
constexpr int kPatternCell[9] = {4, 3, 5, 1, 0, 2, 7, 6, 8};

std::vector<uint8_t> patternBytes(const std::array<char, 9> &text, bool transposed) {
  char cells[9];
  for (int k = 0; k < 9; ++k) cells[kPatternCell[k]] = text[k];
  if (transposed) {
    std::swap(cells[GK_CELL_BI], cells[GK_CELL_IB]);
    std::swap(cells[GK_CELL_BE], cells[GK_CELL_EB]);
    std::swap(cells[GK_CELL_IE], cells[GK_CELL_EI]);
  }
  auto nonZero = [](int v) { return static_cast<uint8_t>(v == 0 ? kZeroByte : v); };
  const bool longForm = std::any_of(std::begin(cells), std::end(cells), [](char c) { return c >= '0' && c <= '2'; });
  std::vector<uint8_t> bytes;
  if (!longForm) {
    auto code = [](char c) { return c == 'T' ? 1 : c == 'F' ? 2 : 0; };
    for (int k = 0; k < 3; ++k) bytes.push_back(nonZero(code(cells[3 * k]) * 16 + code(cells[3 * k + 1]) * 4 + code(cells[3 * k + 2])));
    return bytes;
  }
  auto code = [](char c) {
    switch (c) {
    case 'F': return 0;
    case '0': return 1;
    case '1': return 2;
    case '2': return 4;
    case '*': return 6;
    default: return 7; /* T */
    }
  };
  bytes.push_back(static_cast<uint8_t>(kLongPattern | nonZero(code(cells[0]) * 8 + code(cells[1]))));
  for (int k = 1; k < 4; ++k) bytes.push_back(nonZero(code(cells[2 * k]) * 8 + code(cells[2 * k + 1])));
  bytes.push_back(nonZero(code(cells[8])));
  return bytes;
}

/* A connective's place in the code, for the jump offsets. */
struct Mark {
  enum Kind { And, Or, XorBegin, XorEnd } kind;
  int level;
  size_t position; /* of its opcode byte */
};

class Parser {
public:
  explicit Parser(std::vector<Token> t) : tokens(std::move(t)) {}

  std::vector<uint8_t> compile() {
    if (tokens.empty()) throw CompileError{};
    parseItem();
    while (pos < tokens.size()) {
      const Token &t = tokens[pos++];
      if (t.kind != Tok::Keyword || (t.value != kwAnd && t.value != kwOr && t.value != kwXor)) throw CompileError{};
      if (t.value == kwXor) {
        addMark(Mark::XorBegin);
        code.push_back(kXorBegin);
        pendingXor.push_back(level);
      } else {
        addMark(t.value == kwAnd ? Mark::And : Mark::Or);
        code.push_back(t.value == kwAnd ? kAnd : kOr);
        code.push_back(0); /* offset, resolved below */
      }
      if (pos >= tokens.size()) throw CompileError{}; /* a connective needs a test after it */
      parseItem();
    }
    if (level != 0) throw CompileError{};
    resolveJumps();
    code.push_back(kEnd);
    if (code.size() > static_cast<size_t>(kMaxCode)) throw CompileError{};
    code.push_back(0);
    return code;
  }

private:
  const Token &peek() const {
    if (pos >= tokens.size()) throw CompileError{};
    return tokens[pos];
  }
  const Token &take() {
    const Token &t = peek();
    ++pos;
    return t;
  }
  void expect(Tok kind) {
    if (take().kind != kind) throw CompileError{};
  }
  bool atKeyword(int keyword) const {
    return pos < tokens.size() && tokens[pos].kind == Tok::Keyword && tokens[pos].value == keyword;
  }
  uint8_t operand() {
    const Token &t = take();
    if (t.kind != Tok::Operand) throw CompileError{};
    return static_cast<uint8_t>(t.value);
  }
  void addMark(Mark::Kind kind) {
    marks.push_back({kind, level, code.size()});
    if (marks.size() > kMaxMarks) throw CompileError{};
  }

  /* '('* test ')'*, closing the XORs whose right operand is complete. */
  void parseItem() {
    while (pos < tokens.size() && tokens[pos].kind == Tok::Open) {
      if (++level > kMaxOpen) throw CompileError{};
      ++pos;
    }
    parseTest();
    closeXors();
    while (pos < tokens.size() && tokens[pos].kind == Tok::Close) {
      if (level == 0) throw CompileError{};
      --level;
      ++pos;
      closeXors();
    }
  }

  void closeXors() {
    while (!pendingXor.empty() && pendingXor.back() == level) {
      addMark(Mark::XorEnd);
      code.push_back(kXorEnd);
      pendingXor.pop_back();
    }
  }

  /* One operand of each shape; parts only for INTERSECT. */
  static uint8_t shapePair(uint8_t a, uint8_t b, Opcode predicate) {
    const bool oneEach = (isFirstShape(a) && isSecondShape(b)) || (isSecondShape(a) && isFirstShape(b));
    if (!oneEach) throw CompileError{};
    if (predicate != kIntersect && ((a & 3) != kWhole || (b & 3) != kWhole)) throw CompileError{};
    return static_cast<uint8_t>(a << 4 | b);
  }

  static bool predicateOf(const Token &t, Opcode &op) {
    if (t.kind == Tok::ShortPredicate) {
      op = static_cast<Opcode>(t.value);
      return true;
    }
    if (t.kind != Tok::Keyword) return false;
    switch (t.value) {
    case kwContain: op = kContain; return true;
    case kwCross: op = kCross; return true;
    case kwDisjoint: op = kDisjoint; return true;
    case kwEqual:
    case kwIdentical: op = kIdentical; return true;
    case kwIn: op = kIn; return true;
    case kwIntersect: op = kIntersect; return true;
    case kwOverlap: op = kOverlap; return true;
    case kwTouch: op = kTouch; return true;
    default: return false;
    }
  }

  /* "=" or "!=" then TRUE or FALSE: whether the test is negated. */
  bool truthComparison() {
    const Token &cmp = take();
    const bool equal = (cmp.kind == Tok::Compare && cmp.value == kEqual) || (cmp.kind == Tok::Keyword && cmp.value == kwEqual);
    if (!equal && !(cmp.kind == Tok::Compare && cmp.value == kNotEqual)) throw CompileError{};
    const Token &truth = take();
    if (truth.kind != Tok::Keyword || (truth.value != kwTrue && truth.value != kwFalse)) throw CompileError{};
    return equal == (truth.value == kwFalse);
  }

  void parseTest() {
    const Token &first = peek();
    Opcode predicate;
    if (first.kind == Tok::Operand) {
      const uint8_t a = operand();
      bool negated = false;
      if (atKeyword(kwNot)) {
        negated = true;
        ++pos;
      }
      const Token &p = take();
      if (!predicateOf(p, predicate)) {
        if (!(p.kind == Tok::Compare && p.value == kEqual)) throw CompileError{};
        predicate = kIdentical; /* "=" and "==" between shapes */
      }
      const uint8_t b = operand();
      emitTest(predicate, shapePair(a, b, predicate), negated);
    } else if (predicateOf(first, predicate) && first.kind == Tok::Keyword) {
      ++pos;
      expect(Tok::Open);
      const uint8_t a = operand();
      expect(Tok::Comma);
      const uint8_t b = operand();
      expect(Tok::Close);
      const uint8_t pair = shapePair(a, b, predicate);
      emitTest(predicate, pair, truthComparison());
    } else if (first.kind == Tok::Keyword && first.value == kwTopoform) {
      ++pos;
      code.push_back(kTopoform);
      if (truthComparison()) code.push_back(kNot);
    } else if (first.kind == Tok::Keyword && first.value == kwRelate) {
      ++pos;
      expect(Tok::Open);
      const uint8_t a = operand();
      expect(Tok::Comma);
      const uint8_t b = operand();
      expect(Tok::Comma);
      const Token &pattern = take();
      if (pattern.kind != Tok::Pattern) throw CompileError{};
      expect(Tok::Close);
      if (!((a == kG1 && b == kG2) || (a == kG2 && b == kG1))) throw CompileError{};
      code.push_back(kRelate);
      const std::vector<uint8_t> bytes = patternBytes(pattern.pattern, a == kG2);
      code.insert(code.end(), bytes.begin(), bytes.end());
    } else {
      parseValue();
      const Token &cmp = take();
      Opcode op;
      if (cmp.kind == Tok::Compare)
        op = static_cast<Opcode>(cmp.value);
      else if (cmp.kind == Tok::Keyword && cmp.value == kwEqual)
        op = kEqual;
      else
        throw CompileError{};
      parseValue();
      code.push_back(op);
    }
  }

  void emitTest(Opcode predicate, uint8_t pair, bool negated) {
    code.push_back(predicate);
    code.push_back(pair);
    if (negated) code.push_back(kNot);
  }

  void parseValue() {
    const Token &t = take();
    if (t.kind != Tok::Keyword) throw CompileError{};
    switch (t.value) {
    case kwArea: code.push_back(kPushArea); return;
    case kwLinear: code.push_back(kPushLinear); return;
    case kwPoint: code.push_back(kPushPoint); return;
    case kwNil: code.push_back(kPushNil); return;
    case kwDim: break;
    default: throw CompileError{};
    }
    expect(Tok::Open);
    const uint8_t a = operand();
    if (peek().kind == Tok::Close) {
      ++pos;
      code.push_back(kDimOne);
      code.push_back(a);
      return;
    }
    expect(Tok::Comma);
    const uint8_t b = operand();
    expect(Tok::Close);
    if (!((isFirstShape(a) && isSecondShape(b)) || (isSecondShape(a) && isFirstShape(b)))) throw CompileError{};
    code.push_back(kDimPair);
    code.push_back(static_cast<uint8_t>(a << 4 | b));
  }

  /* Where evaluation goes on when the left side of an AND or OR decides it. */
  void resolveJumps() {
    for (size_t m = 0; m < marks.size(); ++m) {
      const Mark &mark = marks[m];
      if (mark.kind != Mark::And && mark.kind != Mark::Or) continue;
      size_t target = code.size(); /* the final opcode */
      for (size_t c = m + 1; c < marks.size(); ++c) {
        const Mark &later = marks[c];
        const bool looser = mark.kind == Mark::Or && later.kind != Mark::Or;
        if (later.level < mark.level) {
          target = later.position;
          break;
        }
        if (later.level == mark.level && looser) {
          target = later.kind == Mark::And || later.kind == Mark::Or ? later.position + 2 : later.position;
          break;
        }
      }
      if (target >= static_cast<size_t>(kMaxCode)) throw CompileError{};
      code[mark.position + 1] = static_cast<uint8_t>(target);
    }
  }

  std::vector<Token> tokens;
  size_t pos = 0;
  int level = 0;
  std::vector<uint8_t> code;
  std::vector<Mark> marks;
  std::vector<int> pendingXor; /* levels of the XORs awaiting their end */
};

} // namespace

} // namespace gkops::relation

extern "C" GK_ERROR_CODE GkCompareCompile(const char *text, GK_RELATION_CODE **code) {
  using namespace gkops::relation;
  if (text == nullptr || code == nullptr) return GK_NULL_ARGUMENT;
  try {
    std::string folded(text);
    *code = nullptr;
    for (char &c : folded)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::vector<uint8_t> bytes = Parser(scan(folded)).compile();
    auto *out = static_cast<GK_RELATION_CODE *>(std::malloc(bytes.size()));
    if (out == nullptr) return GK_OUT_OF_MEMORY;
    std::memcpy(out, bytes.data(), bytes.size());
    *code = out;
    return GK_SUCCESS;
  } catch (const CompileError &) {
    return GK_FAILURE;
  } catch (const std::bad_alloc &) {
    return GK_OUT_OF_MEMORY;
  }
}
