// Default parameter sets of the predefined projections and methods.
#include "core/catalogue_codes.h"
#include "core/object_model.h"
#include "kp_catalogue.h"

#include <span>

namespace
{

// Parameter codes.
constexpr int32_t FE = 100001, FN = 100002, SF = 100003, AZ = 100004, HT = 100005;
constexpr int32_t CM = 100010, LO = 100011, LC = 100012, L1 = 100013, L2 = 100014;
constexpr int32_t CP = 100020, LAO = 100021, LAC = 100022, LA1 = 100023, LA2 = 100024;
constexpr int32_t SP1 = 100025, SP2 = 100026, PSP = 100027, OPT = 100036, XS = 100037;
constexpr int32_t YS = 100038, XYR = 100039;
constexpr int32_t DX = 100040, DY = 100041, DZ = 100042, RX = 100043, RY = 100044, RZ = 100045;
constexpr int32_t DS = 100046, DATASET = 100047, XO = 100048, YO = 100049, ZO = 100050;

using Codes = std::span<const int32_t>;

constexpr int32_t kCentralMeridian[] = {CM, FE, FN};
constexpr int32_t kStandardParallel[] = {CM, SP1, FE, FN};
constexpr int32_t kTransverse[] = {CM, LAO, SF, FE, FN};
constexpr int32_t kTwoParallels[] = {CM, LAO, SP1, SP2, FE, FN};
constexpr int32_t kLambertConic[] = {CM, LAO, SP1, SP2, SF, FE, FN};
constexpr int32_t kOrigin[] = {CM, LAO, FE, FN};
constexpr int32_t kCentralParallel[] = {CM, CP, FE, FN};
constexpr int32_t kLongitudeOfOrigin[] = {LO, LAO, FE, FN};
constexpr int32_t kCenter[] = {LC, LAC, FE, FN};
constexpr int32_t kHotineTwoPoint[] = {L1, LA1, L2, LA2, LAC, SF, FE, FN};
constexpr int32_t kTwoPoint[] = {L1, L2, LA1, LA2, FE, FN};
constexpr int32_t kAzimuth[] = {LC, LAC, AZ, SF, FE, FN};
constexpr int32_t kSkewOrthomorphic[] = {LC, LAC, AZ, XYR, SF, FE, FN};
constexpr int32_t kKrovak[] = {LC, LAC, PSP, AZ, SF, FE, FN, XS, YS, XYR};
constexpr int32_t kPerspective[] = {LC, LAC, HT, FE, FN};
constexpr int32_t kFuller[] = {FE, FN, OPT};
constexpr int32_t kCube[] = {CM, OPT, FE, FN};

// Parameters of each predefined projection, by code from 43001 on.
const Codes kProjectionDefaults[] = {
    kCentralMeridian,   // 43001 Plate_Carree
    kStandardParallel,  // 43002 Equidistant_Cylindrical
    kCentralMeridian,   // 43003 Miller_Cylindrical
    kStandardParallel,  // 43004 Mercator
    kTransverse,        // 43005 Gauss_Kruger
    kTransverse,        // 43006 Transverse_Mercator
    kTwoParallels,      // 43007 Albers
    kCentralMeridian,   // 43008 Sinusoidal
    kCentralMeridian,   // 43009 Mollweide
    kCentralMeridian,   // 43010 Eckert_VI
    kCentralMeridian,   // 43011 Eckert_V
    kCentralMeridian,   // 43012 Eckert_IV
    kCentralMeridian,   // 43013 Eckert_III
    kCentralMeridian,   // 43014 Eckert_II
    kCentralMeridian,   // 43015 Eckert_I
    kCentralMeridian,   // 43016 Gall_Stereographic
    kCentralMeridian,   // 43017 Behrmann
    kStandardParallel,  // 43018 Winkel_I
    kStandardParallel,  // 43019 Winkel_II
    kLambertConic,      // 43020 Lambert_Conformal_Conic
    kOrigin,            // 43021 Polyconic
    kCentralMeridian,   // 43022 Quartic_Authalic
    kCentralParallel,   // 43023 Loximuthal
    kStandardParallel,  // 43024 Bonne
    kHotineTwoPoint,    // 43025 Hotine_Oblique_Mercator_Two_Point_Natural_Origin
    kTransverse,        // 43026 Stereographic
    kTwoParallels,      // 43027 Equidistant_Conic
    kTransverse,        // 43028 Cassini
    kCentralMeridian,   // 43029 Van_der_Grinten_I
    kCentralMeridian,   // 43030 Robinson
    kTwoPoint,          // 43031 Two_Point_Equidistant
    kOrigin,            // 43032 Azimuthal_Equidistant
    kOrigin,            // 43033 Lambert_Azimuthal_Equal_Area
    kStandardParallel,  // 43034 Cylindrical_Equal_Area
    kHotineTwoPoint,    // 43035 Hotine_Oblique_Mercator_Two_Point_Center
    kAzimuth,           // 43036 Hotine_Oblique_Mercator_Azimuth_Natural_Origin
    kAzimuth,           // 43037 Hotine_Oblique_Mercator_Azimuth_Center
    kTransverse,        // 43038 Double_Stereographic
    kKrovak,            // 43039 Krovak
    kLongitudeOfOrigin, // 43040 New_Zealand_Map_Grid
    kCenter,            // 43041 Orthographic
    kStandardParallel,  // 43042 Winkel_Tripel
    kCentralMeridian,   // 43043 Aitoff
    kCentralMeridian,   // 43044 Hammer_Aitoff
    kCentralMeridian,   // 43045 Flat_Polar_Quartic
    kCentralMeridian,   // 43046 Craster_Parabolic
    kCenter,            // 43047 Gnomonic
    kCentralMeridian,   // 43048 Times
    kPerspective,       // 43049 Vertical_Near_Side_Perspective
    kStandardParallel,  // 43050 Stereographic_North_Pole
    kStandardParallel,  // 43051 Stereographic_South_Pole
    kFuller,            // 43052 Fuller
    kSkewOrthomorphic,  // 43053 Rectified_Skew_Orthomorphic_Natural_Origin
    kSkewOrthomorphic,  // 43054 Rectified_Skew_Orthomorphic_Center
    kCube,              // 43055 Cube
    kTransverse,        // 43056 Transverse_Mercator_Complex
    kCentralMeridian,   // 43057 Robinson_KEL_VANE
    kAzimuth,           // 43058 Local
};

constexpr int32_t kTranslations[] = {DX, DY, DZ};
constexpr int32_t kSevenParameters[] = {DX, DY, DZ, RX, RY, RZ, DS};
constexpr int32_t kTenParameters[] = {DX, DY, DZ, RX, RY, RZ, DS, XO, YO, ZO};
constexpr int32_t kGrid[] = {DATASET};

Codes projection_parameters(int32_t code)
{
  if (code < kp::kFirstProjectionCode || code > kp::kLastProjectionCode)
    return {};
  return kProjectionDefaults[code - kp::kFirstProjectionCode];
}

Codes method_parameters(int32_t code)
{
  switch (code) {
  case 9603: // Geocentric_Translation
  case 9604: // Molodensky
  case 9605: // Molodensky_Abridged
    return kTranslations;
  case 9606:   // Position_Vector
  case 9607:   // Coordinate_Frame
  case 109607: // Bursa_Wolf
    return kSevenParameters;
  case 9636: // Molodensky_Badekas
    return kTenParameters;
  case 9613:   // NADCON
  case 9615:   // NTv2
  case 109613: // HARN
    return kGrid;
  default:
    return {};
  }
}

// Puts a new default parameter for each code into the slot its name
// selects; returns the number set.
int32_t fill(Codes codes, KP_PARAMETER *slots)
{
  int32_t set = 0;
  for (int32_t code : codes) {
    KP_PARAMETER parameter = kp_factory_parameter(code);
    const int32_t slot = kp_parameter_index(parameter);
    if (slot < 0)
      continue;
    kp_parameter_del(slots[slot]);
    slots[slot] = parameter;
    ++set;
  }
  return set;
}

void clear(KP_PARAMETER *slots)
{
  for (int32_t i = 0; i < KP_PARAMETER_SLOTS; ++i)
    slots[i] = nullptr;
}

} // namespace

extern "C" int32_t kp_parameter_projection_defaults(KP_PROJECTION projection, KP_PARAMETER *slots)
{
  if (slots == nullptr)
    return 0;
  clear(slots);
  if (projection == nullptr)
    return 0;
  return fill(projection_parameters(kp_factory_code(projection)), slots);
}

extern "C" int32_t kp_parameter_method_defaults(KP_METHOD method, KP_PARAMETER *slots)
{
  if (slots == nullptr)
    return 0;
  clear(slots);
  if (method == nullptr)
    return 0;
  return fill(method_parameters(kp_factory_code(method)), slots);
}
