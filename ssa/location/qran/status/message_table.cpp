#include "status/message_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{

struct Message {
  int32_t id;
  const char *text;
};

constexpr Message kMessages[] = {
    {1, "Unknown error"},
    {2, "Error allocating memory"},
    {4, "Error opening file"},
    {5, "Error loading Vialto database file"},
    {9, "Error reading Vialto database file"},
    {10, "Error reading Vialto database file"},
    {11, "Error reading Vialto database file"},
    {13, "Error loading Vialto dictionary file"},
    {14, "Error executing ShapeEnumerate request"},
    {15, "Error fetching result of ShapeEnumerate request"},
    {16, "Error executing ChainEnumerate request"},
    {17, "Error fetching result of ChainEnumerate request"},
    {18, "Error executing StreetEnumerate request"},
    {19, "Error fetching result of StreetEnumerate request"},
    {20, "Error executing Geocode request"},
    {21, "Error executing SelectByLocation request"},
    {22, "Error executing Draw request"},
    {23, "Error fetching result of Draw request"},
    {24, "Vialto database file invalid or corrupt"},
    {25, "Bad request handle"},
    {26, "Error loading external Vialto file object"},
    {27, "Error loading internal Vialto file object"},
    {28, "Error loading external Vialto file object"},
    {29, "Error connecting to Vialto database"},
    {30, "Address string is empty"},
    {32, "Error parsing address"},
    {33, "No matching zone name found"},
    {34, "No matching state found"},
    {35, "No matching zones found"},
    {36, "No matching street names found"},
    {37, "No matching streets found"},
    {38, "No matching street segments found"},
    {41, "Error loading zone alias table"},
    {42, "Zone alias table is empty"},
    {43, "Error loading external dictionary file"},
    {44, "Error allocating memory"},
    {45, "Error executing ChainCFCCEnumerate request"},
    {46, "Error fetching result of ChainCFCCEnumerate request"},
    {47, "Error retrieving street segment by ID"},
    {48, "Error retrieving street segment shape by ID"},
    {50, "Incompatible Vialto database format version"},
    {51, "Error executing Geocode request"},
};

// The description of each feature class, by class number (A00 first, X00
// last).
constexpr const char *kFeatureClassDescriptions[] = {
    // A00-A08
    "Road, major and minor categories unknown",
    "Road, unseparated",
    "Road, unseparated, in tunnel",
    "Road, unseparated, underpassing",
    "Road, unseparated, with rail line in center",
    "Road, separated",
    "Road, separated, in tunnel",
    "Road, separated, underpassing",
    "Road, separated, with rail line in center",
    // A10-A18
    "Primary highway with limited access, major category used alone when the minor "
    "category could not be determined",
    "Primary highway with limited access, unseparated",
    "Primary highway with limited access, unseparated, in tunnel",
    "Primary highway with limited access, unseparated, underpassing",
    "Primary highway with limited access, unseparated, with rail line in center",
    "Primary highway with limited access, separated",
    "Primary highway with limited access, separated, in tunnel",
    "Primary highway with limited access, separated, underpassing",
    "Primary highway with limited access, separated, with rail line in center",
    // A20-A28
    "Primary road without limited access, major category used alone when the minor "
    "category could not be determined",
    "Primary road without limited access, unseparated",
    "Primary road without limited access, unseparated, in tunnel",
    "Primary road without limited access, unseparated, underpassing",
    "Primary road without limited access, unseparated, with rail line in center",
    "Primary road without limited access, separated",
    "Primary road without limited access, separated, in tunnel",
    "Primary road without limited access, separated, underpassing",
    "Primary road without limited access, separated, with rail line in center",
    // A30-A38
    "Secondary and connecting road, major category used alone when the minor category "
    "could not be determined",
    "Secondary and connecting road, unseparated",
    "Secondary and connecting road, unseparated, in tunnel",
    "Secondary and connecting road, unseparated, underpassing",
    "Secondary and connecting road, unseparated, with rail line in center",
    "Secondary and connecting road, separated",
    "Secondary and connecting road, separated, in tunnel",
    "Secondary and connecting road, separated, underpassing",
    "Secondary and connecting road, separated, with rail line in center",
    // A40-A48
    "Local, neighborhood, and rural road, city street, major category used alone when "
    "the minor category could not be determined",
    "Local, neighborhood, and rural road, city street, unseparated",
    "Local, neighborhood, and rural road, city street, unseparated, in tunnel",
    "Local, neighborhood, and rural road, city street, unseparated, underpassing",
    "Local, neighborhood, and rural road, city street, unseparated, with rail line in "
    "center",
    "Local, neighborhood, and rural road, city street, separated",
    "Local, neighborhood, and rural road, city street, separated, in tunnel",
    "Local, neighborhood, and rural road, city street, separated, underpassing",
    "Local, neighborhood, and rural road, city street, separated, with rail line in "
    "center",
    // A50-A53
    "Vehicular trail, road passable only by four-wheel drive (4WD) vehicle, major "
    "category used alone when the minor category could not be determined",
    "Vehicular trail, road passable only by 4WD vehicle, unseparated",
    "Vehicular trail, road passable only by 4WD vehicle, unseparated, in tunnel",
    "Vehicular trail, road passable only by 4WD vehicle, unseparated, underpassing",
    // A60-A65
    "Road with special characteristics, major category used alone when the minor "
    "category could not be determined",
    "Cul-de-sac, the closed end of a road that forms a loop or turnaround",
    "Traffic circle, the portion of a road or intersection of roads forming a "
    "roundabout",
    "Access ramp, the portion of a road that forms a cloverleaf or limited-access "
    "interchange",
    "Service drive, the road or portion of a road that provides access to businesses, "
    "facilities, and rest areas along a limited-access highway",
    "Ferry crossing, the representation of a route over water that connects roads on "
    "opposite shores",
    // A70-A73
    "Road as other thoroughfare, major category used alone when the minor category "
    "could not be determined",
    "Walkway or trail for pedestrians, usually unnamed",
    "Stairway, stepped road for pedestrians, usually unnamed",
    "Alley, road for service vehicles, usually unnamed, located at the rear of "
    "buildings and property",
    // B00-B03
    "Railroad, major and minor categories unknown",
    "Railroad track, not in tunnel or underpassing",
    "Railroad track, in tunnel",
    "Railroad track, underpassing",
    // B10-B13
    "Railroad main line, major category used alone when the minor category could not "
    "be determined",
    "Railroad main track, not in tunnel or underpassing",
    "Railroad main track, in tunnel",
    "Railroad main track, underpassing",
    // B20-B23
    "Railroad spur track, major category used alone when the minor category could not "
    "be determined",
    "Railroad spur track, not in tunnel or underpassing",
    "Railroad spur track, in tunnel",
    "Railroad spur track, underpassing",
    // B30-B33
    "Railroad yard track, major category used alone when the minor category could not "
    "be determined",
    "Railroad yard track, not in tunnel or underpassing",
    "Railroad yard track, in tunnel",
    "Railroad yard track, underpassing",
    // B40, B50-B52
    "Railroad ferry crossing, the representation of a route over water that connects "
    "railroad tracks on opposite shores",
    "Other rail line, major category used alone when the minor category could not be "
    "determined",
    "Carline, a track for streetcars, trolleys, and other mass transit rail systems",
    "Cog railroad, incline railway, or logging tram",
    // C00, C10, C20, C30, C31
    "Miscellaneous ground transportation, major and minor categories unknown",
    "Pipeline, an above-ground pipeline that is not concealed under the ground or "
    "water surface",
    "Power transmission line, major category used alone when the minor category could "
    "not be determined",
    "Other ground transportation that is not a pipeline or a power transmission line, "
    "major category used alone when the minor category could not be determined",
    "Aerial tramway, monorail, or ski lift",
    // D00, D10, D20-D29
    "Landmark, major and minor categories unknown",
    "Military installation or reservation, major category used alone when the minor "
    "category could not be determined",
    "Multihousehold or transient quarters, major category used alone when the minor "
    "category could not be determined",
    "Apartment building or complex",
    "Rooming or boarding house",
    "Trailer court or mobile home park",
    "Marina",
    "Crew-of-vessel area",
    "Housing facility for workers",
    "Hotel, motel, resort, spa, hostel, YMCA, or YWCA",
    "Campground",
    "Shelter or mission",
    // D30-D37
    "Custodial facility, major category used alone when the minor category could not "
    "be determined",
    "Hospital",
    "Halfway house",
    "Nursing home, retirement home, or home for the aged",
    "County home or poor farm",
    "Orphanage",
    "Jail or detention center",
    "Federal penitentiary, state prison, or prison farm",
    // D40-D44
    "Educational or religious institution, major category used alone when the minor "
    "category could not be determined",
    "Sorority or fraternity",
    "Convent or monastery",
    "Educational institution, including academy, school, college, and university",
    "Religious institution, including church, synagogue, seminary, temple, and mosque",
    // D50-D55
    "Transportation terminal, major category used alone when the minor category could "
    "not be determined",
    "Airport or airfield",
    "Train station",
    "Bus terminal",
    "Marine terminal",
    "Seaplane anchorage",
    // D60-D66
    "Employment center, major category used alone when the minor category could not "
    "be determined",
    "Shopping center or major retail center",
    "Industrial building or industrial park",
    "Office building or office park",
    "Amusement center",
    "Government center",
    "Other employment center",
    // D70, D71
    "Tower, major category used alone when the minor category could not be determined",
    "Lookout tower",
    // D80-D85
    "Open space, major category used alone when the minor category could not be "
    "determined",
    "Golf course",
    "Cemetery",
    "National park or forest",
    "Other federal land",
    "State or local park or forest",
    // D90, D91
    "Special purpose landmark, major category used alone when the minor category could "
    "not be determined",
    "Post office box-only ZIP Code location",
    // E00, E10, E20-E22
    "Physical feature, major and minor categories unknown",
    "Fence line",
    "Topographic feature, major category used alone when the minor category could not "
    "be determined",
    "Ridge line",
    "Mountain peak",
    // F00, F10-F15
    "Nonvisible boundary, major and minor categories unknown",
    "Nonvisible jurisdictional boundary of a legal or administrative entity",
    "Nonvisible offset boundary of a legal entity",
    "Nonvisible corridor boundary of a legal entity",
    "Nonvisible boundary of a legal entity, closure extension",
    "Nonvisible superseded boundary of a legal or administrative entity",
    "Nonvisible superseded boundary of a legal or administrative entity, corrected",
    // F20-F25
    "Nonvisible feature for data base topology, major category used alone when the "
    "minor category could not be determined",
    "Nonvisible feature for data base topology, automated feature extension to "
    "lengthen an existing physical feature",
    "Nonvisible feature for data base topology, irregular feature extension, "
    "determined manually, to lengthen an existing physical feature",
    "Nonvisible feature for data base topology, closure extension to a nonvisible "
    "boundary",
    "Nonvisible feature for data base topology, separation line between features",
    "Nonvisible feature for data base topology, centerline of a water body",
    // F30, F40, F50, F60
    "Point-to-point line",
    "Property line",
    "ZIP Code boundary",
    "Map edge",
    // F70-F74
    "Statistical boundary, major category used alone when the minor category could "
    "not be determined",
    "Statistical boundary of a census tract or block numbering area",
    "Statistical boundary of a block group",
    "Statistical boundary of a census block",
    "Statistical boundary of a census designated place",
    // F80-F82
    "Other tabulation boundary, major category used alone when the minor category "
    "could not be determined",
    "School district tabulation boundary",
    "Other tabulation boundary, internal use",
    // H00-H02
    "Water feature, classification unknown or not elsewhere classified",
    "Shoreline of perennial water feature",
    "Shoreline of intermittent water feature",
    // H10-H13
    "Stream, major category used alone when the minor category could not be "
    "determined",
    "Perennial stream or river",
    "Intermittent stream, river, or wash",
    "Braided stream or river",
    // H20-H22
    "Canal, ditch, or aqueduct, major category used alone when the minor category "
    "could not be determined",
    "Perennial canal, ditch, or aqueduct",
    "Intermittent canal, ditch, or aqueduct",
    // H30-H32
    "Lake or pond, major category used alone when the minor category could not be "
    "determined",
    "Perennial lake or pond",
    "Intermittent lake or pond",
    // H40-H42
    "Reservoir, major category used alone when the minor category could not be "
    "determined",
    "Perennial reservoir",
    "Intermittent reservoir",
    // H50, H51, H53
    "Bay, estuary, gulf, sound, sea, or ocean, major category used alone when the "
    "minor category could not be determined",
    "Bay, estuary, gulf, or sound",
    "Sea or ocean",
    // H60
    "Gravel pit or quarry filled with water",
    // H70-H75
    "Nonvisible water boundary, major category used alone when the minor category "
    "could not be determined",
    "Nonvisible water boundary, separating an inland water body from a coastal water "
    "body",
    "Nonvisible water boundary, separating a coastal water body from a territorial "
    "sea",
    "Nonvisible water boundary, closure between water bodies of the same kind",
    "Nonvisible water boundary, three-mile limit of the territorial sea",
    "Nonvisible water boundary, twelve-mile limit of the territorial sea",
    // H80, H81
    "Special water feature, major category used alone when the minor category could "
    "not be determined",
    "Glacier",
    // X00
    "Feature not yet classified",
};
static_assert(std::size(kFeatureClassDescriptions) == 191, "one text per feature class");

} // namespace

const char *MessageText(int32_t id)
{
  const int32_t feature_class = id - kFeatureClassMessageBase;
  if (feature_class >= 0 &&
      feature_class < static_cast<int32_t>(std::size(kFeatureClassDescriptions)))
    return kFeatureClassDescriptions[feature_class];
  for (const Message &entry : kMessages)
    if (entry.id == id)
      return entry.text;
  return nullptr;
}

int32_t LoadString(void * /*instance*/, int32_t id, char *buffer, int32_t size)
{
  const char *text = MessageText(id);
  if (size <= 0)
    return text != nullptr ? 0 : 1;
  if (text == nullptr) {
    buffer[0] = '\0';
    return 1;
  }
  const size_t copied = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text, copied);
  buffer[copied] = '\0';
  return 0;
}
