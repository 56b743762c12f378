/* Opcodes and operand encodings shared by the relation compiler and the
   evaluator. */
#ifndef GK_OPS_RELATION_CODE_H
#define GK_OPS_RELATION_CODE_H

#include <cstdint>

namespace gkops::relation {

enum Opcode : uint8_t {
  kPushPoint = 1, kPushLinear = 2, kPushArea = 3, kPushNil = 4,
  kXorBegin = 5,
  kEqual = 6, kGreaterEqual = 7, kGreater = 8, kNotEqual = 9, kLessEqual = 10, kLess = 11,
  kXorEnd = 12,
  kOr = 13, kAnd = 14,
  kContain = 15, kIdentical = 16, kIn = 17, kTouch = 18, kCross = 19, kOverlap = 20, kDisjoint = 21, kIntersect = 22,
  kRelate = 23, kTopoform = 24, kDimOne = 25, kDimPair = 26, kNot = 27, kEnd = 28
};

/* Part codes: 8 marks G1, 4 marks G2; the low bits name the part. */
constexpr uint8_t kG1 = 8, kG2 = 4;
enum Part : uint8_t { kWhole = 0, kBoundary = 1, kInterior = 2, kExterior = 3 };

inline bool isFirstShape(uint8_t part) { return (part & 0xC) == kG1; }
inline bool isSecondShape(uint8_t part) { return (part & 0xC) == kG2; }

/* Bit of the first pattern byte that marks the five-byte form. */
constexpr uint8_t kLongPattern = 0x40;
/* Written in place of an operand byte that would be 0. */
constexpr uint8_t kZeroByte = 0x80;

/* The longest code, its final opcode included. */
constexpr int kMaxCode = 256;

} // namespace gkops::relation

#endif
