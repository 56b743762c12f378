// NADCON and HARN grid shift: a .los (longitude) and .las (latitude) grid
// pair read from the files or from loaded constants.
#include "kp_gridshift.h"

#include "gridshift/gridshift_io.h"
#include "kp_geodetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kMaxInverseIterations = 51;
constexpr int64_t kHeaderBytes = 96;
// Column counts this large are read as a file in the other byte order.
constexpr int64_t kMaxColumns = 999999;

struct Geometry {
    int32_t nrows, ncols;
    double xmin, ymin, xmax, ymax, dx, dy;

    bool inside(double x, double y) const { return xmin < x && x < xmax && ymin < y && y < ymax; }
};

Geometry geometry(int32_t ncols, int32_t nrows, float xmin, float dx, float ymin, float dy)
{
    const double x0 = xmin, y0 = ymin, sx = dx, sy = dy;
    return Geometry{nrows, ncols, x0, y0, x0 + (ncols - 1) * sx, y0 + (nrows - 1) * sy, sx, sy};
}

// The four nodes of a cell, z00, z10, z01, z11, in each of the two grids.
struct Cell {
    float lon[4], lat[4];
};

class NodeSource {
public:
    virtual ~NodeSource() = default;
    virtual bool cell(int32_t i, int32_t j, Cell &cell) = 0;
};

class MemoryNodes final : public NodeSource {
public:
    MemoryNodes(int32_t nrows, int32_t ncols, const float *fvals)
        : ncols_(ncols), lon_(fvals), lat_(fvals + static_cast<int64_t>(nrows) * ncols)
    {
    }
    bool cell(int32_t i, int32_t j, Cell &c) override
    {
        const int64_t p = static_cast<int64_t>(j) * ncols_ + i;
        const int64_t index[4] = {p, p + 1, p + ncols_, p + ncols_ + 1};
        for (int k = 0; k < 4; ++k) {
            c.lon[k] = lon_[index[k]];
            c.lat[k] = lat_[index[k]];
        }
        return true;
    }

private:
    int32_t ncols_;
    const float *lon_, *lat_;
};

class FileNodes final : public NodeSource {
public:
    FileNodes(std::FILE *los, std::FILE *las, int32_t record_length, int32_t swap)
        : los_(los), las_(las), record_length_(record_length), swap_(swap)
    {
    }
    bool cell(int32_t i, int32_t j, Cell &c) override
    {
        return kp_read_harn_shifts(los_, i, j, record_length_, swap_, c.lon) != 0 &&
               kp_read_harn_shifts(las_, i, j, record_length_, swap_, c.lat) != 0;
    }

private:
    std::FILE *los_, *las_;
    int32_t record_length_, swap_;
};

double bilinear(const float z[4], double fx, double fy)
{
    const double z00 = z[0], z10 = z[1], z01 = z[2], z11 = z[3];
    return z00 + (z10 - z00) * fx + (z01 - z00) * fy + (z11 - z10 - z01 + z00) * fx * fy;
}

// Shifts in arc-seconds at a point inside the grid.
bool interpolate(const Geometry &g, NodeSource &nodes, double lon, double lat, double &slon, double &slat)
{
    // Inside the grid 0 < x < ncols - 1; rounding (or constants that do not
    // agree with themselves) can still reach the last column, whose cell
    // would lie past the grid.
    const double x = std::clamp((lon - g.xmin) / g.dx, 0.0, g.ncols - 1.0);
    const double y = std::clamp((lat - g.ymin) / g.dy, 0.0, g.nrows - 1.0);
    if (std::isnan(x) || std::isnan(y)) return false;
    const int32_t i = std::min(static_cast<int32_t>(x), g.ncols - 2);
    const int32_t j = std::min(static_cast<int32_t>(y), g.nrows - 2);
    if (i < 0 || j < 0) return false;
    Cell c;
    if (!nodes.cell(i, j, c)) return false;
    slon = bilinear(c.lon, x - i, y - j);
    slat = bilinear(c.lat, x - i, y - j);
    return true;
}

// A point in degrees as the grids index it: longitudes beyond 140 E taken
// west, and the southern grid stored with positive latitudes.
struct Prepared {
    double lon, lat, sign;
};

Prepared prepare(const double *point)
{
    Prepared p{point[0] * kRadToDeg, point[1] * kRadToDeg, 1.0};
    if (p.lon > 140.0) p.lon -= 360.0;
    if (p.lat < 0.0 && p.lon < -164.0) {
        p.lat = -p.lat;
        p.sign = -1.0;
    }
    return p;
}

int32_t convert_forward(const Geometry &g, NodeSource &nodes, int32_t n, double *points)
{
    int32_t converted = 0;
    for (int32_t k = 0; k < n; ++k) {
        double *point = points + 2 * static_cast<int64_t>(k);
        const Prepared p = prepare(point);
        double slon, slat;
        if (!g.inside(p.lon, p.lat) || !interpolate(g, nodes, p.lon, p.lat, slon, slat)) continue;
        point[0] = kp_delta((p.lon - slon / 3600.0) * kDegToRad);
        point[1] = p.sign * (p.lat + slat / 3600.0) * kDegToRad;
        ++converted;
    }
    return converted;
}

int32_t convert_inverse(const Geometry &g, NodeSource &nodes, int32_t n, double *points)
{
    int32_t converted = 0;
    for (int32_t k = 0; k < n; ++k) {
        double *point = points + 2 * static_cast<int64_t>(k);
        const Prepared p = prepare(point);
        if (!g.inside(p.lon, p.lat)) continue;
        double lon = p.lon, lat = p.lat;
        bool lost = false;
        for (int iteration = 1;; ++iteration) {
            double slon, slat;
            // An estimate that leaves the grid ends the point unchanged.
            if (!g.inside(lon, lat) || !interpolate(g, nodes, lon, lat, slon, slat)) {
                lost = true;
                break;
            }
            const double dlon = (lon - slon / 3600.0) - p.lon;
            const double dlat = (lat + slat / 3600.0) - p.lat;
            if (std::fabs(dlon) <= KP_GEODETIC_TOLERANCE && std::fabs(dlat) <= KP_GEODETIC_TOLERANCE) break;
            if (iteration >= kMaxInverseIterations) break;
            lon -= dlon;
            lat -= dlat;
        }
        if (lost) continue;
        point[0] = kp_delta(lon * kDegToRad);
        point[1] = p.sign * lat * kDegToRad;
        ++converted;
    }
    return converted;
}

int64_t grid_bytes(int32_t nrows, int32_t record_length)
{
    return (static_cast<int64_t>(nrows) + 1) * record_length;
}

// Both files opened, the .los header read and the .las file checked to hold
// the same grid.
struct OpenPair {
    kp::FilePtr los, las;
    int32_t ncols = 0, nrows = 0, record_length = 0, swap = 0;
    float xmin = 0, dx = 0, ymin = 0, dy = 0;

    bool open(const char *los_path, const char *las_path)
    {
        if (los_path == nullptr || las_path == nullptr) return false;
        los = kp::open_grid_file(los_path);
        las = kp::open_grid_file(las_path);
        if (!los || !las) return false;
        if (!kp_read_harn_header(los.get(), &ncols, &nrows, &xmin, &dx, &ymin, &dy, &record_length, &swap))
            return false;
        return kp::file_size(las.get()) >= grid_bytes(nrows, record_length);
    }
    Geometry grid() const { return geometry(ncols, nrows, xmin, dx, ymin, dy); }
};

bool read_plane(std::FILE *file, const OpenPair &pair, float *plane)
{
    for (int32_t row = 0; row < pair.nrows; ++row) {
        const int64_t offset = static_cast<int64_t>(row + 1) * pair.record_length + 4;
        if (!kp::read_at(file, offset, plane + static_cast<int64_t>(row) * pair.ncols,
                         static_cast<size_t>(pair.ncols) * 4))
            return false;
    }
    return true;
}

bool usable(int32_t n, const double *points) { return n > 0 && points != nullptr; }

}  // namespace

extern "C" int kp_read_harn_header(FILE *file, int32_t *ncols, int32_t *nrows, float *xmin, float *dx,
                                   float *ymin, float *dy, int32_t *record_length, int32_t *swap)
{
    unsigned char header[kHeaderBytes];
    if (file == nullptr || !kp::read_at(file, 0, header, sizeof header)) return 0;
    // ncols, nrows, depth, xmin, dx, ymin, dy, angle
    uint32_t words[8];
    std::memcpy(words, header + 64, sizeof words);
    int32_t columns;
    std::memcpy(&columns, &words[0], 4);
    const bool reversed = std::llabs(static_cast<long long>(columns)) > kMaxColumns;
    if (reversed) kp_swap4_int(words, 8);
    int32_t cols, rows;
    std::memcpy(&cols, &words[0], 4);
    std::memcpy(&rows, &words[1], 4);
    if (cols < 1 || rows < 1 || cols > kMaxColumns) return 0;
    const int32_t length = 4 * cols + 4;
    // The header's counts must describe a grid that the file really holds.
    const int64_t size = kp::file_size(file);
    if (size < kHeaderBytes || grid_bytes(rows, length) > size) return 0;
    *ncols = cols;
    *nrows = rows;
    std::memcpy(xmin, &words[3], 4);
    std::memcpy(dx, &words[4], 4);
    std::memcpy(ymin, &words[5], 4);
    std::memcpy(dy, &words[6], 4);
    *record_length = length;
    *swap = reversed ? 1 : 0;
    return 1;
}

extern "C" int kp_read_harn_shifts(FILE *file, int32_t i, int32_t j, int32_t record_length, int32_t swap,
                                   float *shifts)
{
    if (file == nullptr || shifts == nullptr || i < 0 || j < 0 || record_length < 8) return 0;
    const int64_t offset = static_cast<int64_t>(record_length) * (j + 1) + 4 * (static_cast<int64_t>(i) + 1);
    if (!kp::read_at(file, offset, shifts, 8) || !kp::read_at(file, offset + record_length, shifts + 2, 8))
        return 0;
    if (swap) kp_swap4_int(shifts, 4);
    return 1;
}

extern "C" int32_t kp_nadcon_harn_constants(KP_GTCONSTANTS constants, const char *los_path,
                                            const char *las_path)
{
    if (!kp_gtconstants_p(constants)) return 0;
    kp::clear_constants(constants);
    OpenPair pair;
    if (!pair.open(los_path, las_path)) return 0;
    const int64_t cells = static_cast<int64_t>(pair.nrows) * pair.ncols;
    kp::GridArrays arrays{kp::allocate_array<int32_t>(2), kp::allocate_array<float>(2 * cells),
                          kp::allocate_array<double>(6)};
    if (!arrays.ivals || !arrays.fvals || !arrays.dvals) return 0;
    if (!read_plane(pair.los.get(), pair, arrays.fvals.get()) ||
        !read_plane(pair.las.get(), pair, arrays.fvals.get() + cells))
        return 0;
    if (pair.swap) kp_swap4_int(arrays.fvals.get(), static_cast<int32_t>(2 * cells));
    const Geometry g = pair.grid();
    arrays.ivals[0] = g.nrows;
    arrays.ivals[1] = g.ncols;
    const double d[6] = {g.xmin, g.ymin, g.xmax, g.ymax, g.dx, g.dy};
    std::memcpy(arrays.dvals.get(), d, sizeof d);
    arrays.hand_to(constants);
    return static_cast<int32_t>(2 * cells);
}

extern "C" int32_t kp_nadcon_harn_fwd(const char *los_path, const char *las_path, int32_t n, double *points)
{
    OpenPair pair;
    if (!usable(n, points) || !pair.open(los_path, las_path)) return 0;
    FileNodes nodes(pair.los.get(), pair.las.get(), pair.record_length, pair.swap);
    return convert_forward(pair.grid(), nodes, n, points);
}

extern "C" int32_t kp_nadcon_harn_inv(const char *los_path, const char *las_path, int32_t n, double *points)
{
    OpenPair pair;
    if (!usable(n, points) || !pair.open(los_path, las_path)) return 0;
    FileNodes nodes(pair.los.get(), pair.las.get(), pair.record_length, pair.swap);
    return convert_inverse(pair.grid(), nodes, n, points);
}

namespace {

bool memory_grid(const int32_t *ivals, const float *fvals, const double *dvals, Geometry &g)
{
    if (ivals == nullptr || fvals == nullptr || dvals == nullptr || ivals[0] < 2 || ivals[1] < 2) return false;
    g = Geometry{ivals[0], ivals[1], dvals[0], dvals[1], dvals[2], dvals[3], dvals[4], dvals[5]};
    return true;
}

}  // namespace

extern "C" int32_t kp_nadcon_harn_const_fwd(const int32_t *ivals, const float *fvals, const double *dvals,
                                            int32_t n, double *points)
{
    Geometry g;
    if (!usable(n, points) || !memory_grid(ivals, fvals, dvals, g)) return 0;
    MemoryNodes nodes(g.nrows, g.ncols, fvals);
    return convert_forward(g, nodes, n, points);
}

extern "C" int32_t kp_nadcon_harn_const_inv(const int32_t *ivals, const float *fvals, const double *dvals,
                                            int32_t n, double *points)
{
    Geometry g;
    if (!usable(n, points) || !memory_grid(ivals, fvals, dvals, g)) return 0;
    MemoryNodes nodes(g.nrows, g.ncols, fvals);
    return convert_inverse(g, nodes, n, points);
}
