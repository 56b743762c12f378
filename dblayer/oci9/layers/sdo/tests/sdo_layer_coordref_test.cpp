// Units of a layer found on an Oracle Spatial column.
#include <gtest/gtest.h>

#include "layers/sdo/sdo_layer_coordref.h"

namespace
{

TEST(SdoLayerUnits, LargestUnitsAtWhichTheToleranceIsAStep)
{
  struct Case {
    double span;
    double tolerance;
    double units;
    bool fits;
  };
  for (const Case &k : {
           Case{1000, 0.0005, 357910, true}, // 2147483647 / 6000, cut to tens
           Case{1000, 0, 357910, true},      // no tolerance: 0.0005
           Case{1e6, 0.0005, 2140, true}, // k = 1 is the first at which it fits
           Case{1e6, 0.001, 1070, true},  // k = 2
           Case{1e7, 0.5, 30, true},      // k = 6
           Case{1e7, 0.0005, 210, false}, // the last tried, k = 1
       }) {
    bool fits = !k.fits;
    EXPECT_EQ(db_sqltype_units_of(k.span, k.tolerance, &fits), k.units) << k.span;
    EXPECT_EQ(fits, k.fits) << k.span;
  }
}

} // namespace
