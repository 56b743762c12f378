// The formats of the candidate text records that the address search hands
// out, one upper-case line per candidate.
#ifndef QRAN_STATUS_CANDIDATE_FORMATS_H
#define QRAN_STATUS_CANDIDATE_FORMATS_H

// Left from, left to, right from, right to (long), prefix direction, prefix
// type, street name, street type, suffix direction, left zone, right zone,
// left ZIP, right ZIP, state abbreviation (text) and chain identifier (long).
inline constexpr char kCandidateFormat[] =
    "%12ld%12ld%12ld%12ld%-4s%-8s%-32s%-8s%-4s%-28s%-28s%-12s%-12s%-4s%-12ld";
// A ZIP code of a candidate; 0 gives an empty text instead.
inline constexpr char kCandidateZipFormat[] = "%05ld";
// The candidate's ordinal in the search result, directly behind the line.
inline constexpr char kCandidateOrdinalFormat[] = "%12d";
inline constexpr int kCandidateLineLength = 200;
inline constexpr int kCandidateOrdinalLength = 12;

// Fields 5 to 15 of the candidate line for each of the two streets.
inline constexpr char kIntersectionFormat[] = "%-4s%-8s%-32s%-8s%-4s%-28s%-28s%-12s%-12s%-4s%-12ld"
                                              "%-4s%-8s%-32s%-8s%-4s%-28s%-28s%-12s%-12s%-4s%-12ld";
// The node number and the record number within the node, then a blank and
// '0' (start point) or '1' (end point) for each chain.
inline constexpr char kIntersectionNodeFormat[] = "%12d%12d";
inline constexpr int kIntersectionStreetsLength = 304;
inline constexpr int kIntersectionLineLength = 331;

#endif
