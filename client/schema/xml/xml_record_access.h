// What the XML records share: their live and freed tags, the tag checks,
// and the copies of tags and templates the records and requests hand out.
#ifndef VLM_SCHEMA_XML_RECORD_ACCESS_H
#define VLM_SCHEMA_XML_RECORD_ACCESS_H

#include "raster/records/record_access.h"
#include "vlm_xml_api.h"

#include <cstdint>

namespace xml_records
{

using raster_record::get_text;
using raster_record::has_tag;
using raster_record::kClientMemory;
using raster_record::kInvalidPointer;
using raster_record::kInvalidValue;
using raster_record::set_text;
using raster_record::usable;

inline constexpr char kDocTag[4] = {'X', 'd', 'N', '\0'};
inline constexpr char kDocFreedTag[4] = {'n', 'D', 'X', '\0'};
inline constexpr char kTagTag[4] = {'X', 'a', 'G', '\0'};
inline constexpr char kTagFreedTag[4] = {'g', 'A', 'X', '\0'};
inline constexpr char kIndexTag[4] = {'X', 'i', 'N', '\0'};
inline constexpr char kIndexFreedTag[4] = {'n', 'I', 'X', '\0'};
inline constexpr char kColumnTag[4] = {'X', 'c', 'O', '\0'};
inline constexpr char kColumnFreedTag[4] = {'o', 'C', 'X', '\0'};

inline constexpr VL_ERROR_CODE kIndexNotInitialized = -330;
inline constexpr VL_ERROR_CODE kDocNotInitialized = -338;
inline constexpr VL_ERROR_CODE kTagNotInitialized = -348;
inline constexpr VL_ERROR_CODE kWrongIndexType = -349;
inline constexpr VL_ERROR_CODE kColumnNotInitialized = -364;

inline constexpr size_t kLongestTagName = 255;

// A tag array handed to the program: `count` pointers and one block of
// `count` records stamped live, pointer i at record i. Both null for a
// count below 1; -13 when either cannot be had.
VL_ERROR_CODE new_tag_array(int32_t count, VL_XMLTAGINFO ***tags);

// Copies of `count` tags into a new array of records (null for none). 0 or
// -13.
VL_ERROR_CODE copy_tag_records(const VL_XMLTAGINFO *source, int32_t count, VL_XMLTAGINFO **copy);

// `target` becomes a copy of `source` with a tag array of its own; its old
// array is freed only once the copy is made. 0 or -13 (target unchanged).
VL_ERROR_CODE copy_index(const VL_XMLINDEXINFO &source, VL_XMLINDEXINFO *target);

} // namespace xml_records

#endif
