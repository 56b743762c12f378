#include "layers/storage/storage_sizes.h"

#include <algorithm>
#include <limits>

namespace
{

constexpr int64_t kTier1 = 1048576;
constexpr int64_t kTier2 = 10485760;
constexpr int64_t kTier3 = 104857600;
constexpr int64_t kLargestInitial = 104857600;
constexpr int64_t kLargestNext = 15728640;
// Far beyond any extent; keeps the products below from overflowing.
constexpr double kEstimateCap = 1e15;

int64_t scaled(double factor, double base)
{
  return static_cast<int64_t>(std::min(factor * base, kEstimateCap));
}

DB_EXTENT_SIZE sized(double factor, double base)
{
  const int64_t initial = scaled(factor, base);
  return {initial, scaled(0.25, static_cast<double>(initial))};
}

} // namespace

DB_FEATURE_TABLE_SIZES db_feature_table_sizes(int32_t features, int32_t points_per_feature)
{
  const double n = std::max(features, 0);
  const double p = std::max(points_per_feature, 0);
  const double estimate = std::min(155.0 * n + 16.0 * n * p, kEstimateCap);
  DB_FEATURE_TABLE_SIZES sizes{};
  double factor = 1.5;
  if (estimate <= kTier1) {
    sizes.tier = 1;
  } else if (estimate <= kTier2) {
    sizes.tier = 2;
  } else if (estimate <= kTier3) {
    sizes.tier = 3;
    factor = 1.2;
  } else {
    sizes.tier = 4;
    factor = 1.15;
  }
  sizes.table =
      sizes.tier == 4 ? DB_EXTENT_SIZE{kLargestInitial, kLargestNext} : sized(factor, estimate);
  sizes.index = sized(factor, 12.0 * n);
  return sizes;
}

DB_SPIX_TABLE_SIZES db_spix_table_sizes(int32_t features, int32_t tier)
{
  const double rows = static_cast<double>(scaled(1.6, std::max(features, 0)));
  const double table_factor = tier == 3 ? 1.2 : tier == 4 ? 1.15 : 1.5;
  const double fid_factor = tier == 4 ? 1.15 : 1.5;
  return {sized(table_factor, 100.0 * rows), sized(table_factor, 14.0 * rows),
          sized(fid_factor, 12.0 * rows)};
}

std::string db_storage_clause(const DB_EXTENT_SIZE &size)
{
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return " STORAGE (INITIAL " + std::to_string(std::min(size.initial, kMax)) + " NEXT " +
         std::to_string(std::min(size.next, kMax)) + ")";
}
