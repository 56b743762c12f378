// Distance units and their conversion to metres and radians.
#include "korageo_routines.h"

#include "le_text.h"

namespace
{

constexpr double kInch = 0.025400050800101603;

struct Unit {
  const char *name;
  double metres; // per unit; 0: the value is taken unchanged
};

const Unit kUnits[] = {
    {"ReferenceDataUnits", 0.0},
    {"Inches", kInch},
    {"Points", kInch / 72},
    {"Feet", 12 * kInch},
    {"Yards", 36 * kInch},
    {"Miles", 63360 * kInch},
    {"NauticalMiles", 72963.24 * kInch},
    {"Millimeters", 1.0 / 1000},
    {"Centimeters", 1.0 / 100},
    {"Meters", 1.0},
    {"Kilometers", 1000.0},
    {"DecimalDegrees", 111194.8742964035},
    {"ProjectedMeters", 1.0},
};
constexpr int32_t kUnitCount = static_cast<int32_t>(sizeof kUnits / sizeof kUnits[0]);

} // namespace

extern "C" {

int32_t GetUnitsFromString(const char *name, int32_t *code)
{
  if (code == nullptr)
    return -65;
  *code = 0;
  if (name == nullptr)
    return -1;
  for (int32_t i = 0; i < kUnitCount; ++i) {
    if (STRICMP(name, kUnits[i].name) == 0) {
      *code = i;
      return 0;
    }
  }
  return -1;
}

int32_t ToStdUnits(double value, int32_t code, double *metres, double *radians)
{
  if (code < 0 || code >= kUnitCount)
    return -1;
  const double in_metres = code == 0 ? value : value * kUnits[code].metres;
  if (metres != nullptr)
    *metres = in_metres;
  if (radians != nullptr)
    *radians = in_metres * 8.993220293e-6 * 0.017453292519943295;
  return 0;
}

} // extern "C"
