// The built-in rows, in the order they are examined.
#include "dbtune/defaults/builtin_defaults.h"

#include <iterator>

namespace vlmdb::dbtune
{
namespace
{

constexpr const char *kT = "PCTFREE 0 INITRANS 4";
constexpr const char *kN = "PCTFREE 0 INITRANS 4 NOLOGGING";
constexpr const char *kLob = "NOCACHE NOLOGGING CHUNK 4K PCTVERSION 5 DISABLE STORAGE IN ROW";

using enum WarningForm;

// DEFAULTS
constexpr DefaultRow kDefaults[] = {
    {0, "UI_TEXT", "", W1},
    {36, "XML_DOC_STORAGE", kT, W1},
    {37, "XML_DOC_UNCOMPRESSED_TYPE", "BLOB", W1},
    {35, "XML_DOC_INDEX", kN, W1},
    {38, "XML_DOC_TEXT_TYPE", "LONGRAW", W1},
    {39, "XML_IDX_STORAGE", kT, W1},
    {40, "XML_IDX_INDEX_PK", kN, W1},
    {41, "XML_IDX_INDEX_ID", kN, W1},
    {42, "XML_IDX_INDEX_TAG", kN, W1},
    {43, "XML_IDX_INDEX_DOUBLE", kN, W1},
    {45, "XML_IDX_TEXT_UPDATE_METHOD", "NONE", W1},
    {24, "GEOMETRY_STORAGE", "VLMBINARY", W1},
    {25, "ATTRIBUTE_BINARY", "LONGRAW", W1},
    {1, "B_STORAGE", kT, W1},
    {2, "B_INDEX_ROWID", kN, W1},
    {3, "B_INDEX_SHAPE", kN, W2},
    {4, "B_INDEX_USER", kN, W1},
    {5, "B_INDEX_XML", kN, W2},
    {7, "F_STORAGE", kT, W1},
    {8, "F_INDEX_FID", kN, W1},
    {9, "F_INDEX_AREA", kN, W1},
    {10, "F_INDEX_LEN", kN, W1},
    {11, "S_STORAGE", kT, W1},
    {12, "S_INDEX_ALL", kN, W1},
    {13, "S_INDEX_SP_FID", kN, W1},
    {14, "A_STORAGE", kT, W1},
    {15, "A_INDEX_ROWID", kN, W1},
    {16, "A_INDEX_SHAPE", kN, W1},
    {17, "A_INDEX_STATEID", kN, W1},
    {18, "A_INDEX_USER", kN, W1},
    {19, "A_INDEX_XML", kN, W1},
    {21, "D_STORAGE", kT, W1},
    {22, "D_INDEX_STATE_ROWID", kN, W1},
    {23, "D_INDEX_DELETED_AT", kN, W1},
    {26, "RAS_STORAGE", kT, W3},
    {27, "RAS_INDEX_ID", kN, W3},
    {28, "BND_STORAGE", kT, W3},
    {30, "BND_INDEX_COMPOSITE", kN, W3},
    {29, "BND_INDEX_ID", kN, W3},
    {31, "AUX_STORAGE", kT, W3},
    {32, "AUX_INDEX_COMPOSITE", kN, W3},
    {33, "BLK_STORAGE", kT, W3},
    {34, "BLK_INDEX_COMPOSITE", kN, W3},
    {47, "XML_DOC_MODE", "COMPRESSED", W1},
    {48, "XML_DOC_LOB_STORAGE", kLob, W3},
    {49, "XML_DOC_VAL_LOB_STORAGE", kLob, W1},
    {50, "XML_IDX_TEXT_TAG_STORAGE", "", W4},
};

// LOGFILE_DEFAULTS
constexpr DefaultRow kLogfileDefaults[] = {
    {51, "UI_TEXT", "", W1},
    {52, "LF_STORAGE", kT, W1},
    {53, "LF_INDEXES", kN, W1},
    {54, "LD_STORAGE", kT, W1},
    {55, "LD_INDEX_DATA_ID", kN, W1},
    {56, "LD_INDEX_ROWID", kN, W1},
    {57, "SESSION_TEMP_TABLE", "1", W3},
    {58, "SESSION_STORAGE", kT, W3},
    {59, "SESSION_INDEX", kN, W3},
};

// NETWORK_DEFAULTS
constexpr DefaultRow kNetworkDefaults[] = {
    {60, "ATTRIBUTE_BINARY", "BLOB", W1},
    {61, "B_STORAGE", kT, W1},
    {62, "B_INDEX_ROWID", kN, W1},
    {63, "B_INDEX_SHAPE", kN, W1},
    {64, "B_INDEX_USER", kN, W1},
    {65, "A_STORAGE", kT, W1},
    {66, "A_INDEX_ROWID", kN, W1},
    {67, "A_INDEX_SHAPE", kN, W1},
    {68, "A_INDEX_STATEID", kN, W1},
    {69, "A_INDEX_USER", kN, W1},
    {70, "D_STORAGE", kT, W1},
    {71, "D_INDEX_STATE_ROWID", kN, W1},
    {72, "D_INDEX_DELETED_AT", kN, W1},
    {80, "UI_NETWORK_TEXT", "The network default configuration", W1},
    {81, "COMMENT", "The base system initialization parameters for NETWORK_DEFAULTS", W1},
    {73, "F_STORAGE", kT, W1},
    {74, "F_INDEX_FID", kN, W1},
    {75, "F_INDEX_AREA", kN, W1},
    {76, "F_INDEX_LEN", kN, W1},
    {77, "S_STORAGE", kT, W1},
    {78, "S_INDEX_ALL", kN, W1},
    {79, "S_INDEX_SP_FID", kN, W1},
};

// NETWORK_DEFAULTS::NETWORK
constexpr DefaultRow kNetworkDefaultsNetwork[] = {
    {82, "B_STORAGE", kT, W1},           {83, "B_INDEX_ROWID", kN, W1},
    {84, "B_INDEX_USER", kN, W1},        {85, "A_STORAGE", kT, W1},
    {86, "A_INDEX_ROWID", kN, W1},       {87, "A_INDEX_STATEID", kN, W1},
    {88, "A_INDEX_USER", kN, W1},        {89, "D_STORAGE", kT, W1},
    {90, "D_INDEX_STATE_ROWID", kN, W1}, {91, "D_INDEX_DELETED_AT", kN, W1},
};

// NETWORK_DEFAULTS::DESC
constexpr DefaultRow kNetworkDefaultsDesc[] = {
    {92, "B_STORAGE", kT, W1},
    {93, "B_INDEX_ROWID", kN, W1},
    {94, "B_INDEX_USER", kN, W1},
    {95, "A_STORAGE", kT, W1},
    {96, "A_INDEX_ROWID", kN, W1},
    {97, "A_INDEX_STATEID", kN, W1},
    {98, "A_INDEX_USER", kN, W1},
    {99, "D_STORAGE", kT, W1},
    {100, "D_INDEX_STATE_ROWID", kN, W1},
    {101, "D_INDEX_DELETED_AT", kN, W1},
};

// DATA_DICTIONARY
constexpr DefaultRow kDataDictionary[] = {
    {102, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K)", W1},
    {104, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K) NOLOGGING", W1},
    {103, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40K) NOLOGGING", W1},
    {105, "STATE_LINEAGES_TABLE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 7M)", W1},
    {106, "STATE_LINEAGES_INDEX", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 5M) NOLOGGING", W1},
    {107, "STATES_TABLE", "INITRANS 4 STORAGE (INITIAL 1M)", W1},
    {108, "STATES_INDEX", "INITRANS 5 STORAGE (INITIAL 128K) NOLOGGING", W1},
    {109, "VERSIONS_TABLE", "INITRANS 4 STORAGE (INITIAL 256K)", W1},
    {110, "VERSIONS_INDEX", "INITRANS 4 STORAGE (INITIAL 128K) NOLOGGING", W1},
    {111, "MVTABLES_MODIFIED_TABLE", "INITRANS 4 STORAGE (INITIAL 2M)", W2},
    {112, "MVTABLES_MODIFIED_INDEX", "INITRANS 4 STORAGE (INITIAL  2M) NOLOGGING", W2},
    {113, "XML_INDEX_TAGS_TABLE", "INITRANS 4 STORAGE (INITIAL 1M)", W1},
    {114, "XML_INDEX_TAGS_INDEX", "INITRANS 5 STORAGE (INITIAL 1M)", W1},
};

// LMO_GAZETTEER
constexpr DefaultRow kLmoGazetteer[] = {
    {115, "XML_DOC_LOB_STORAGE", "NOCACHE NOLOGGING CHUNK 4K PCTVERSION 5", W3},
    {116, "XML_DOC_VAL_LOB_STORAGE", "NOCACHE NOLOGGING CHUNK 4K PCTVERSION 5", W5},
};

// LMO_METADATA
constexpr DefaultRow kLmoMetadata[] = {
    {117, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE ( INITIAL 100M )", W1},
    {118, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 6M) NOLOGGING", W1},
    {120, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 6M) NOLOGGING", W1},
    {119, "B_INDEX_SHAPE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 6M) NOLOGGING", W1},
    {121, "F_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 40M)", W1},
    {122, "F_INDEX_FID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 3M) NOLOGGING", W1},
    {123, "F_INDEX_AREA", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 3M) NOLOGGING", W1},
    {124, "F_INDEX_LEN", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 3M) NOLOGGING", W1},
    {125, "S_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 16M)", W1},
    {126, "S_INDEX_ALL", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 16M) NOLOGGING", W2},
    {127, "S_INDEX_SP_FID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 3M) NOLOGGING", W2},
    {128, "COMMENT", "The LMO metadata feature class", W1},
    {129, "UI_TEXT", "", W1},
};

// LMO_METADATARELATIONSHIPS
constexpr DefaultRow kLmoMetadatarelationships[] = {
    {130, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 256K)", W1},
    {131, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 64K) NOLOGGING", W1},
    {132, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 64K) NOLOGGING", W1},
};

// LMO_METADATATAGS
constexpr DefaultRow kLmoMetadatatags[] = {
    {133, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 64K)", W1},
    {134, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 64K) NOLOGGING", W1},
    {135, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 64K) NOLOGGING", W1},
};

// LMO_METADATATHUMBNAILS
constexpr DefaultRow kLmoMetadatathumbnails[] = {
    {136, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 4M)", W1},
    {137, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 256K) NOLOGGING", W1},
};

// LMO_METADATAUSERS
constexpr DefaultRow kLmoMetadatausers[] = {
    {138, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 7M)", W1},
    {139, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
    {140, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
};

// LMO_METADATAVALUES
constexpr DefaultRow kLmoMetadatavalues[] = {
    {141, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 7M)", W1},
    {142, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
};

// LMO_METADATAWORDINDEX
constexpr DefaultRow kLmoMetadatawordindex[] = {
    {143, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 10M)", W1},
    {144, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
};

// LMO_METADATAWORDS
constexpr DefaultRow kLmoMetadatawords[] = {
    {145, "B_STORAGE", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 7M)", W1},
    {146, "B_INDEX_ROWID", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
    {147, "B_INDEX_USER", "PCTFREE 0 INITRANS 4 STORAGE (INITIAL 512K) NOLOGGING", W1},
};

// TALLY_MULTI_BINARY
constexpr DefaultRow kTallyMultiBinary[] = {
    {148, "ATTRIBUTE_BINARY", "BLOB", W2},
    {149, "UI_TEXT", "", W1},
};

// TOPOLOGY_DEFAULTS
constexpr DefaultRow kTopologyDefaults[] = {
    {150, "UI_TOPOLOGY_TEXT", "The topology default configuration", W6},
    {151, "B_STORAGE", kT, W6},
    {152, "B_INDEX_ROWID", kN, W6},
    {153, "B_INDEX_SHAPE", kN, W6},
    {154, "B_INDEX_USER", kN, W6},
    {155, "F_STORAGE", kT, W6},
    {156, "F_INDEX_AREA", kN, W6},
    {157, "F_INDEX_FID", kN, W6},
    {158, "F_INDEX_LEN", kN, W6},
    {159, "S_STORAGE", kT, W6},
    {160, "S_INDEX_ALL", kN, W6},
    {161, "S_INDEX_SP_FID", kN, W6},
    {162, "A_STORAGE", kT, W6},
    {163, "A_INDEX_ROWID", kN, W6},
    {164, "A_INDEX_STATEID", kN, W6},
    {165, "A_INDEX_SHAPE", kN, W6},
    {166, "A_INDEX_USER", kN, W6},
    {167, "D_STORAGE", kT, W6},
    {168, "D_INDEX_DELETED_AT", kN, W6},
    {169, "D_INDEX_STATE_ROWID", kN, W6},
};

// TOPOLOGY_DEFAULTS::DIRTYAREAS
constexpr DefaultRow kTopologyDefaultsDirtyareas[] = {
    {170, "B_STORAGE", kT, W6},           {171, "B_INDEX_ROWID", kN, W6},
    {172, "B_INDEX_SHAPE", kN, W6},       {173, "B_INDEX_USER", kN, W6},
    {174, "F_STORAGE", kT, W6},           {175, "F_INDEX_AREA", kN, W6},
    {176, "F_INDEX_FID", kN, W6},         {177, "F_INDEX_LEN", kN, W6},
    {178, "S_STORAGE", kT, W6},           {179, "S_INDEX_ALL", kN, W6},
    {180, "S_INDEX_SP_FID", kN, W6},      {181, "A_STORAGE", kT, W6},
    {182, "A_INDEX_ROWID", kN, W6},       {183, "A_INDEX_STATEID", kN, W6},
    {184, "A_INDEX_SHAPE", kN, W6},       {185, "A_INDEX_USER", kN, W6},
    {186, "D_STORAGE", kT, W6},           {187, "D_INDEX_DELETED_AT", kN, W6},
    {188, "D_INDEX_STATE_ROWID", kN, W6},
};

constexpr DefaultKeyword kKeywords[] = {
    {"DEFAULTS", 0, kDefaults},
    {"LOGFILE_DEFAULTS", 1, kLogfileDefaults},
    {"NETWORK_DEFAULTS", 2, kNetworkDefaults},
    {"NETWORK_DEFAULTS::NETWORK", 3, kNetworkDefaultsNetwork},
    {"NETWORK_DEFAULTS::DESC", 4, kNetworkDefaultsDesc},
    {"DATA_DICTIONARY", 5, kDataDictionary},
    {"LMO_GAZETTEER", 14, kLmoGazetteer},
    {"LMO_METADATA", 6, kLmoMetadata},
    {"LMO_METADATARELATIONSHIPS", 7, kLmoMetadatarelationships},
    {"LMO_METADATATAGS", 8, kLmoMetadatatags},
    {"LMO_METADATATHUMBNAILS", 9, kLmoMetadatathumbnails},
    {"LMO_METADATAUSERS", 10, kLmoMetadatausers},
    {"LMO_METADATAVALUES", 11, kLmoMetadatavalues},
    {"LMO_METADATAWORDINDEX", 12, kLmoMetadatawordindex},
    {"LMO_METADATAWORDS", 13, kLmoMetadatawords},
    {"TALLY_MULTI_BINARY", 15, kTallyMultiBinary},
    {"TOPOLOGY_DEFAULTS", 16, kTopologyDefaults},
    {"TOPOLOGY_DEFAULTS::DIRTYAREAS", 17, kTopologyDefaultsDirtyareas},
};

static_assert(std::size(kKeywords) == DB_DBTUNE_KEYWORD_COUNT);

} // namespace

std::span<const DefaultKeyword> default_keywords()
{
  return kKeywords;
}

} // namespace vlmdb::dbtune
