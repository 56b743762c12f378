// The loaded form of an NTv2 file and the sub-grid search over it.
#ifndef KP_GRIDSHIFT_NTV2_GRID_H
#define KP_GRIDSHIFT_NTV2_GRID_H

#include <cstdint>
#include <vector>

namespace kp {

struct Ntv2Subgrid {
    int32_t parent;                // -1 for a top-level sub-grid
    std::vector<int32_t> children;
    int32_t count, nrows, ncols;   // GS_COUNT = nrows * ncols
    const float *lon, *lat;        // shift planes, arc-seconds
    double south, north, east, west, lat_inc, lon_inc;  // degrees, east positive
};

// A view of loaded constants; empty when the arrays do not hold a
// consistent set of sub-grids.
class Ntv2Grids {
public:
    Ntv2Grids(const int32_t *ivals, const float *fvals, const double *dvals);
    bool empty() const { return grids_.empty(); }

    // Shifts in arc-seconds (longitude positive west) at a point in degrees;
    // false when no sub-grid holds the point.
    bool shifts(double lon, double lat, double &slon, double &slat) const;

private:
    std::vector<Ntv2Subgrid> grids_;
    std::vector<int32_t> top_;
};

}  // namespace kp

#endif
