// Seeds of fuzz_qranfind_vocabulary: address words of every table, state
// names and abbreviations, feature-class codes and names to compare.
#include "common/seed_corpus.h"

VLM_FUZZ_SEEDS(fuzz_qranfind_vocabulary)
{
  using namespace std::string_view_literals;
  seeds.add("directions", "N\0NE\0en\0NORTHWEST\0So\0W \0"sv);
  seeds.add("street_types", "St\0Pky\0BOULEVARD\0Line\0calle\0None\0"sv);
  seeds.add("feature_classes", "A41\0a41\0B60\0X00\0H53\0Q10\0"sv);
  seeds.add("zone_classes", "C1\0X6\0XX\0Z7\0"sv);
  seeds.add("states", "tx\0Texas\0Texes\0FM\0x1\0District of Columbia\0Puerto Rico\0"sv);
  seeds.add("names", "KNIGHT\0Mississippi\0MAIN\0MAINE\0St. John's\0123 Main\0MILL\0mill\0"sv);
  seeds.add("units", "APARTMENT\0suite\0#\0NO\0"sv);
}
