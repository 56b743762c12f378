// Finding a record in a user object-edit file: the seven files in the folder
// that kp_get_objedithome names, read afresh on every call.
#ifndef KP_CATALOGUE_OBJEDIT_RECORDS_H
#define KP_CATALOGUE_OBJEDIT_RECORDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kp::catalogue::objedit
{

enum class UserFile { datum, geogcs, geogtran, primem, projcs, spheroid, unit };

// Longest path of a user file; a longer one is a missing file.
constexpr size_t kMaxPath = 207;
// Longest piece of a line read at once; a longer line is read as several.
constexpr size_t kLinePiece = 1022;

// The fields after the keyword of the first record for the code, or nothing
// when there is no folder, no file or no such record. A line whose record
// has fewer than `layout` fields after the keyword is no record.
std::optional<std::vector<std::string>> find_record(UserFile file, int32_t code, size_t layout);

// The codes of every record of the file, in file order.
std::vector<int32_t> record_codes(UserFile file);

} // namespace kp::catalogue::objedit

#endif
