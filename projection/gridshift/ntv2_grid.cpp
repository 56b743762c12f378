// Sub-grid search and interpolation over loaded NTv2 constants.
#include "gridshift/ntv2_grid.h"

#include <algorithm>
#include <cmath>

namespace kp {

namespace {

constexpr int32_t kGroupSize = 8;  // ints per sub-grid before its children

// How a point fits a sub-grid: 1 inside, 2 on the northern edge, 3 on the
// western edge, 4 at the north-west corner, 0 outside.
int fit(const Ntv2Subgrid &g, double lon, double lat)
{
    const bool across = g.west < lon && lon <= g.east, on_west = lon == g.west;
    const bool up = g.south <= lat && lat < g.north, on_north = lat == g.north;
    if (across && up) return 1;
    if (across && on_north) return 2;
    if (on_west && up) return 3;
    if (on_west && on_north) return 4;
    return 0;
}

struct Choice {
    int32_t index = -1;
    int fit = 0;
};

// The best-fitting candidate; earlier candidates win ties.
Choice best(const std::vector<Ntv2Subgrid> &grids, const std::vector<int32_t> &candidates, double lon,
            double lat)
{
    Choice choice;
    for (int32_t k : candidates) {
        const int f = fit(grids[k], lon, lat);
        if (f != 0 && (choice.index < 0 || f < choice.fit)) choice = Choice{k, f};
        if (choice.fit == 1) break;
    }
    return choice;
}

double bilinear(double z00, double z10, double z01, double z11, double fx, double fy)
{
    return z00 + (z10 - z00) * fx + (z01 - z00) * fy + (z11 - z10 - z01 + z00) * fx * fy;
}

bool finite_positive(double v) { return std::isfinite(v) && v > 0.0; }

}  // namespace

Ntv2Grids::Ntv2Grids(const int32_t *ivals, const float *fvals, const double *dvals)
{
    if (ivals == nullptr || fvals == nullptr || dvals == nullptr || ivals[0] < 1) return;
    const int32_t n = ivals[0];
    std::vector<Ntv2Subgrid> grids(static_cast<size_t>(n));
    int64_t pos = 3;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t *group = ivals + pos;
        Ntv2Subgrid &g = grids[k];
        const int32_t children = group[2];
        g.parent = group[1];
        g.count = group[3];
        g.nrows = group[4];
        g.ncols = group[5];
        const int32_t float_offset = group[7];
        const double *d = dvals + 6 * static_cast<int64_t>(k);
        g.south = d[0];
        g.north = d[1];
        g.east = d[2];
        g.west = d[3];
        g.lat_inc = d[4];
        g.lon_inc = d[5];
        if (group[0] != k || g.parent < -1 || g.parent >= n || children < 0 || children > n || g.nrows < 2 ||
            g.ncols < 2 || static_cast<int64_t>(g.nrows) * g.ncols != g.count || float_offset < 0 ||
            !finite_positive(g.lat_inc) || !finite_positive(g.lon_inc))
            return;
        g.lon = fvals + float_offset;
        g.lat = g.lon + g.count;
        for (int32_t c = 0; c < children; ++c) {
            const int32_t child = group[kGroupSize + c];
            if (child < 0 || child >= n) return;
            g.children.push_back(child);
        }
        pos += kGroupSize + children;
    }
    for (int32_t k = 0; k < n; ++k)
        if (grids[k].parent < 0) top_.push_back(k);
    grids_ = std::move(grids);
}

bool Ntv2Grids::shifts(double lon, double lat, double &slon, double &slat) const
{
    Choice choice = best(grids_, top_, lon, lat);
    if (choice.index < 0) return false;
    // Each step goes one level down; the depth bound guards against a cycle
    // in arrays that did not come from the loader.
    for (size_t depth = 0; depth < grids_.size(); ++depth) {
        const Choice child = best(grids_, grids_[choice.index].children, lon, lat);
        if (child.index < 0) break;
        choice = child;
    }

    const Ntv2Subgrid &g = grids_[choice.index];
    const double x = std::clamp((g.east - lon) / g.lon_inc, 0.0, g.ncols - 1.0);
    const double y = std::clamp((lat - g.south) / g.lat_inc, 0.0, g.nrows - 1.0);
    int32_t i = static_cast<int32_t>(x), j = static_cast<int32_t>(y);
    // Edge classes use only the edge's own nodes; rounding must not move them
    // off that edge, nor move an inside cell past the grid.
    const bool north_edge = choice.fit == 2 || choice.fit == 4;
    const bool west_edge = choice.fit == 3 || choice.fit == 4;
    i = west_edge ? g.ncols - 1 : std::min(i, g.ncols - 2);
    j = north_edge ? g.nrows - 1 : std::min(j, g.nrows - 2);
    const double fx = x - i, fy = y - j;
    const int64_t p = static_cast<int64_t>(j) * g.ncols + i;
    const int64_t step_west = west_edge ? 0 : 1;
    const int64_t step_north = north_edge ? 0 : g.ncols;
    const int64_t z00 = p, z10 = p + step_west, z01 = p + step_north, z11 = p + step_north + step_west;
    slon = bilinear(g.lon[z00], g.lon[z10], g.lon[z01], g.lon[z11], fx, fy);
    slat = bilinear(g.lat[z00], g.lat[z10], g.lat[z01], g.lat[z11], fx, fy);
    return true;
}

}  // namespace kp
