/* Products and sums of products of 128-bit integers, exact in 256 bits. */
#include "ops/exact.h"

namespace gkops
{

namespace
{

using U128 = unsigned __int128;

struct U256 {
  U128 hi, lo;
};

U128 magnitude(Wide v)
{
  return v < 0 ? U128(0) - U128(v) : U128(v);
}

U256 multiply(U128 a, U128 b)
{
  const U128 mask = ~uint64_t{0};
  const U128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
  const U128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  /* The middle column: the high half of p00 plus the low halves of p01 and p10. */
  const U128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);
  return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64), (middle << 64) | (p00 & mask)};
}

/* Two's complement 256-bit value. */
U256 negated(const U256 &v)
{
  const U128 lo = ~v.lo + 1;
  return {~v.hi + (lo == 0 ? 1 : 0), lo};
}

U256 signedProduct(Wide a, Wide b)
{
  const U256 m = multiply(magnitude(a), magnitude(b));
  return (a < 0) != (b < 0) ? negated(m) : m;
}

U256 widened(Wide v)
{
  return {v < 0 ? ~U128(0) : U128(0), U128(v)};
}

U256 sum(const U256 &a, const U256 &b)
{
  const U128 lo = a.lo + b.lo;
  return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

int compareMagnitudes(const U256 &a, const U256 &b)
{
  if (a.hi != b.hi)
    return a.hi < b.hi ? -1 : 1;
  if (a.lo != b.lo)
    return a.lo < b.lo ? -1 : 1;
  return 0;
}

} // namespace

int compareProducts(Wide a, Wide b, Wide c, Wide d)
{
  const int left = signOf(a) * signOf(b), right = signOf(c) * signOf(d);
  if (left != right)
    return left < right ? -1 : 1;
  if (left == 0)
    return 0;
  const int byMagnitude =
      compareMagnitudes(multiply(magnitude(a), magnitude(b)), multiply(magnitude(c), magnitude(d)));
  return left > 0 ? byMagnitude : -byMagnitude;
}

int signOfSum(Wide a, Wide b, Wide c, Wide d, Wide e)
{
  const U256 total = sum(sum(signedProduct(a, b), signedProduct(c, d)), widened(e));
  if (total.hi >> 127)
    return -1;
  return total.hi != 0 || total.lo != 0 ? 1 : 0;
}

} // namespace gkops
