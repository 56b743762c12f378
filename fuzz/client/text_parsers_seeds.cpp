// Seeds of fuzz_vlmclient_text_parsers: texts of each form the parsers
// accept, after their selector byte.
#include "common/seed_corpus.h"

#include <string>

namespace
{

enum : uint8_t { kInstance, kSpatialIndex, kRowid, kColumns, kDelimitedColumns };

struct Text {
  const char *name;
  uint8_t parser;
  const char *text;
};

const Text kTexts[] = {
    {"instance-direct", kInstance, "vlm:oracle9i:orcl;NLS_LANG=AMERICAN_AMERICA.WE8ISO8859P1"},
    {"instance-direct-empty", kInstance, "vlm:///sqlserver:"},
    {"instance-server", kInstance, "vlm:myhost:5151/mydb/;NLS_LANG=x"},
    {"instance-host", kInstance, "vlm:myhost"},
    {"instance-port", kInstance, "vlm:myhost:5151"},
    {"instance-entries", kInstance, "vlm:h:s/d;1;2;3;4;5;6;7;8;9;10"},
    {"index-grid", kSpatialIndex, "GRID,1000"},
    {"index-grids", kSpatialIndex, "g,1000,2000,3000"},
    {"index-numbers", kSpatialIndex, "1000,2000,3000"},
    {"index-empty-fields", kSpatialIndex, "GRID,,,1000"},
    {"index-hybrid", kSpatialIndex, "spatial_index_hybrid_quadtree,5,6"},
    {"index-fixed", kSpatialIndex, "FIXED,5"},
    {"index-dbtune", kSpatialIndex, "DBTUNE,1,2"},
    {"index-code", kSpatialIndex, "-4,7,8"},
    {"rowid-plain", kRowid, "OBJECTID"},
    {"rowid-user", kRowid, "OBJECTID USER 100"},
    {"rowid-lines", kRowid, "OBJECTID,usr\n7"},
    {"rowid-owner", kRowid, "OBJECTID.VLM"},
    {"columns", kColumns, "NAME,SHAPE, OBJECTID"},
    {"columns-quoted", kColumns, "\"Mixed Case\",PLAIN"},
    // The first half is the delimiter set.
    {"columns-delimited", kDelimitedColumns, ";, |A;B C"},
};

} // namespace

VLM_FUZZ_SEEDS(fuzz_vlmclient_text_parsers)
{
  for (const Text &t : kTexts)
    seeds.add(t.name, {t.parser},
              vlm_fuzz::Bytes(t.text, t.text + std::char_traits<char>::length(t.text)));
}
