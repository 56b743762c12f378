/* Evaluator of relation code, and the release a code needs. Codes come
   from the wire: every instruction, operand and jump is checked before the
   code runs. */
#include <algorithm>
#include <vector>

#include "ops/relation.h"
#include "ops/relation_code.h"

namespace gkops::relation {

namespace {

constexpr int kStackSize = 256;
constexpr uint32_t kComputed = 0x8000;
constexpr uint32_t kIdenticalBit = 0x40;

int operandCount(uint8_t opcode, const GK_RELATION_CODE *code, size_t at, size_t length) {
  switch (opcode) {
  case kOr:
  case kAnd:
  case kContain:
  case kIdentical:
  case kIn:
  case kTouch:
  case kCross:
  case kOverlap:
  case kDisjoint:
  case kIntersect:
  case kDimOne:
  case kDimPair: return 1;
  case kRelate: return at < length && (code[at] & kLongPattern) ? 5 : 3;
  default: return 0;
  }
}

bool validPart(uint8_t part) { return isFirstShape(part) || isSecondShape(part); }

bool validPair(uint8_t pair) {
  const uint8_t a = pair >> 4, b = pair & 0xF;
  return (isFirstShape(a) && isSecondShape(b)) || (isSecondShape(a) && isFirstShape(b));
}

bool validPattern(const GK_RELATION_CODE *p, bool longForm) {
  if (!longForm) {
    for (int k = 0; k < 3; ++k) {
      const uint8_t byte = p[k] == kZeroByte ? 0 : p[k];
      if (byte & 0xC0) return false;
      for (int shift = 0; shift <= 4; shift += 2)
        if (((byte >> shift) & 3) == 3) return false;
    }
    return true;
  }
  auto validCell = [](int c) { return c == 0 || c == 1 || c == 2 || c == 4 || c == 6 || c == 7; };
  for (int k = 0; k < 5; ++k) {
    uint8_t byte = p[k];
    if (k == 0) byte &= static_cast<uint8_t>(~kLongPattern);
    if (byte == kZeroByte) byte = 0;
    if (byte & 0xC0) return false;
    if (!validCell(byte & 7) || (k < 4 ? !validCell(byte >> 3) : (byte >> 3) != 0)) return false;
  }
  return true;
}

/* Decodes the whole code: every opcode known, every operand inside the code
   and well formed, every jump landing on an instruction. Returns the
   length (the position of the final 0 byte), or -1. */
long checkCode(const GK_RELATION_CODE *code, bool &longPattern) {
  size_t length = 0;
  while (length <= static_cast<size_t>(kMaxCode) && code[length] != 0) ++length;
  if (length > static_cast<size_t>(kMaxCode)) return -1;
  std::vector<bool> starts(length + 1, false);
  std::vector<size_t> jumps;
  longPattern = false;
  for (size_t at = 0; at < length;) {
    const uint8_t op = code[at];
    if (op < kPushPoint || op > kEnd) return -1;
    starts[at] = true;
    const size_t operands = static_cast<size_t>(operandCount(op, code, at + 1, length));
    if (at + operands >= length) return -1;
    const GK_RELATION_CODE *arg = code + at + 1;
    switch (op) {
    case kOr:
    case kAnd:
      if (arg[0] <= at) return -1; /* only forward jumps, so that every run ends */
      jumps.push_back(arg[0]);
      break;
    case kDimOne:
      if (!validPart(arg[0])) return -1;
      break;
    case kRelate:
      if (!validPattern(arg, operands == 5)) return -1;
      longPattern = longPattern || operands == 5;
      break;
    default:
      if (operands == 1 && !validPair(arg[0])) return -1;
      break;
    }
    at += 1 + operands;
  }
  for (size_t target : jumps)
    if (target >= length || !starts[target]) return -1;
  return static_cast<long>(length);
}

int dimensionClass(GK_SHAPE_KIND kind) {
  switch (kind & 0xff) {
  case GK_SHAPE_POINT: return 0;
  case GK_SHAPE_LINE:
  case GK_SHAPE_SIMPLE_LINE: return 1;
  case GK_SHAPE_AREA: return 2;
  default: return -2;
  }
}

/* Dimension of the intersection of a part of G1 with a part of G2. */
int32_t intersectionDimension(uint8_t pair, const int32_t *m) {
  uint8_t first = pair >> 4, second = pair & 0xF;
  if (!isFirstShape(first)) std::swap(first, second);
  auto cell = [m](int g1, int g2) { return m[3 * g1 + g2]; }; /* 0 boundary, 1 interior, 2 exterior */
  const int a = first & 3, b = second & 3;
  if (a != kWhole && b != kWhole) return cell(a - 1, b - 1);
  if (a != kWhole) return std::max(cell(a - 1, 1), cell(a - 1, 0));
  if (b != kWhole) return std::max(cell(1, b - 1), cell(0, b - 1));
  return std::max({cell(0, 0), cell(0, 1), cell(1, 0), cell(1, 1)});
}

bool matchPattern(const GK_RELATION_CODE *p, const int32_t *m) {
  if (!(p[0] & kLongPattern)) {
    for (int k = 0; k < 3; ++k) {
      const uint8_t byte = p[k] == kZeroByte ? 0 : p[k];
      for (int j = 0; j < 3; ++j) {
        const int code = (byte >> (4 - 2 * j)) & 3;
        const int32_t cell = m[3 * k + j];
        if ((code == 1 && cell == -1) || (code == 2 && cell != -1)) return false;
      }
    }
    return true;
  }
  auto codeOf = [p](int cell) {
    uint8_t byte = p[cell / 2];
    if (cell / 2 == 0) byte &= static_cast<uint8_t>(~kLongPattern);
    if (byte == kZeroByte) byte = 0;
    return cell == 8 ? byte & 7 : (cell % 2 == 0 ? byte >> 3 : byte & 7);
  };
  for (int cell = 0; cell < 9; ++cell) {
    const int code = codeOf(cell);
    const int32_t v = m[cell];
    const bool ok = code == 6 || (code == 7 && v != -1) || (code == 0 && v == -1) || (code == 1 && v == 0) ||
                    (code == 2 && v == 1) || (code == 4 && v == 2);
    if (!ok) return false;
  }
  return true;
}

} // namespace

} // namespace gkops::relation

extern "C" {

int32_t GkCodeRelease(const GK_RELATION_CODE *code) {
  bool longPattern = false;
  if (code == nullptr || gkops::relation::checkCode(code, longPattern) < 0) return 1;
  return longPattern ? 2 : 1;
}

int32_t GkEvaluateRelation(GK_SHAPE_KIND first, GK_SHAPE_KIND second, GK_RELATION_WORD word, const int32_t *matrix,
                           const GK_RELATION_CODE *code) {
  using namespace gkops::relation;
  if (code == nullptr) return 1;
  if (!(word & kComputed)) return 0;
  const int dim1 = dimensionClass(first), dim2 = dimensionClass(second);
  if (dim1 < 0 || dim2 < 0) return GK_INVALID_KIND;
  if (matrix == nullptr) return GK_NULL_ARGUMENT;
  bool longPattern;
  if (checkCode(code, longPattern) < 0) return GK_FAILURE;

  const int32_t *m = matrix;
  auto empty = [m](int cell) { return m[cell] == -1; };
  auto exteriorsMet = [&]() {
    return (!empty(GK_CELL_BE) || !empty(GK_CELL_IE)) && (!empty(GK_CELL_EB) || !empty(GK_CELL_EI));
  };
  int32_t acc = 1;
  int32_t stack[kStackSize];
  int depth = 0;
  auto push = [&](int32_t v) {
    if (depth == kStackSize) return false;
    stack[depth++] = v;
    return true;
  };
  size_t at = 0;
  while (code[at] != 0) {
    const uint8_t op = code[at++];
    switch (op) {
    case kPushPoint:
    case kPushLinear:
    case kPushArea:
    case kPushNil:
      if (!push(op == kPushNil ? -1 : op - kPushPoint)) return GK_FAILURE;
      break;
    case kXorBegin:
      if (!push(acc)) return GK_FAILURE;
      break;
    case kEqual:
    case kGreaterEqual:
    case kGreater:
    case kNotEqual:
    case kLessEqual:
    case kLess: {
      if (depth < 2) return GK_FAILURE;
      const int32_t r = stack[--depth], l = stack[--depth];
      const bool holds = op == kEqual ? l == r : op == kGreaterEqual ? l >= r : op == kGreater ? l > r : op == kNotEqual ? l != r
                         : op == kLessEqual                       ? l <= r
                                                                  : l < r;
      acc = holds ? 1 : 0;
      break;
    }
    case kXorEnd:
      if (depth < 1) return GK_FAILURE;
      acc ^= stack[--depth];
      break;
    case kOr:
    case kAnd: {
      const uint8_t target = code[at++];
      if ((op == kOr) == (acc != 0)) at = target;
      break;
    }
    case kContain:
    case kIn: {
      /* The written order: a pair whose low half holds G1 named G2 first. */
      const bool reversed = isFirstShape(code[at++] & 0xF);
      const bool firstContains = (op == kContain) != reversed;
      acc = !empty(GK_CELL_II) &&
            (firstContains ? empty(GK_CELL_EB) && empty(GK_CELL_EI) : empty(GK_CELL_BE) && empty(GK_CELL_IE));
      break;
    }
    case kIdentical:
      ++at;
      acc = (word & kIdenticalBit) ? 1 : 0;
      break;
    case kTouch:
      ++at;
      acc = empty(GK_CELL_II) && (!empty(GK_CELL_BB) || !empty(GK_CELL_BI) || !empty(GK_CELL_IB));
      break;
    case kCross:
      ++at;
      acc = !empty(GK_CELL_II) && m[GK_CELL_II] < std::max(dim1, dim2) && exteriorsMet();
      break;
    case kOverlap:
      ++at;
      acc = dim1 == dim2 && m[GK_CELL_II] == dim1 && exteriorsMet();
      break;
    case kDisjoint:
      ++at;
      acc = empty(GK_CELL_II) && empty(GK_CELL_BB) && empty(GK_CELL_BI) && empty(GK_CELL_IB);
      break;
    case kIntersect:
      acc = intersectionDimension(code[at++], m) != -1;
      break;
    case kRelate:
      acc = matchPattern(code + at, m);
      at += (code[at] & kLongPattern) ? 5 : 3;
      break;
    case kTopoform:
      acc = (word & (0x01 | 0x04 | 0x20)) == 0;
      break;
    case kDimOne: {
      const uint8_t part = code[at++];
      const int cls = isFirstShape(part) ? dim1 : dim2;
      const int32_t value = (part & 3) == kBoundary ? cls - 1 : (part & 3) == kExterior ? 2 : cls;
      if (!push(value)) return GK_FAILURE;
      break;
    }
    case kDimPair:
      if (!push(intersectionDimension(code[at++], m))) return GK_FAILURE;
      break;
    case kNot:
      acc = 1 - acc;
      break;
    case kEnd:
      return acc;
    default:
      return GK_FAILURE;
    }
  }
  return acc;
}

} // extern "C"
