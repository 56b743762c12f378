// Reading an NTv2 file into a constants container.
#include "kp_gridshift.h"

#include "gridshift/gridshift_io.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kOverviewValues = 11;
constexpr int64_t kPaddedOverview = 176, kUnpaddedOverview = 164;
constexpr int64_t kPaddedSubgrid = 176, kUnpaddedSubgrid = 172;
constexpr int64_t kNodeBytes = 16;
constexpr int32_t kReversedAbove = 999999;
constexpr char kNoParent[8] = {'N', 'O', 'N', 'E', ' ', ' ', ' ', ' '};

// Factors from the file's unit to degrees (boundaries, spacings) and to
// arc-seconds (shifts), by unit code 1 to 4.
constexpr double kToDegrees[5] = {0.0, 1.0 / 3600.0, 1.0 / 60.0, 1.0, 57.29577951308232};
constexpr float kToSeconds[5] = {0.0f, 1.0f, 60.0f, 3600.0f, 206264.8125f};

int32_t unit_code(const char type[8])
{
    static const char *const kUnits[] = {"SECONDS", "MINUTES", "DEGREES", "RADIANS"};
    for (int32_t k = 0; k < 4; ++k)
        if (std::memcmp(type, kUnits[k], 7) == 0) return k + 1;
    return 0;
}

// One sub-grid header as stored, then what is derived from it.
struct Subgrid {
    char name[8], parent_name[8];
    double bounds[6];  // S_LAT, N_LAT, E_LONG, W_LONG, LAT_INC, LONG_INC
    int32_t count;
    int64_t nodes_at;
    int32_t nrows = 0, ncols = 0, parent = -1;
    std::vector<int32_t> children;
};

// Offsets of the fields inside a sub-grid header (each field an 8-byte
// keyword and its value).
constexpr int64_t kNameAt = 8, kParentAt = 24, kBoundsAt = 72, kBoundStride = 16, kCountAt = 168;

// Rows and columns from the bounds; false when they cannot describe the
// sub-grid's GS_COUNT nodes.
bool derive_shape(Subgrid &g)
{
    const double *b = g.bounds;
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(b[k])) return false;
    if (!(b[4] > 0.0) || !(b[5] > 0.0)) return false;
    const double rows = std::floor(std::fabs(b[1] - b[0]) / b[4] + 1.5);
    const double cols = std::floor(std::fabs(b[3] - b[2]) / b[5] + 1.5);
    if (rows < 2.0 || cols < 2.0 || rows * cols != static_cast<double>(g.count)) return false;
    g.nrows = static_cast<int32_t>(rows);
    g.ncols = static_cast<int32_t>(cols);
    return true;
}

bool read_subgrid(kp::FileReader &reader, bool padded, bool swap, Subgrid &g)
{
    unsigned char header[kPaddedSubgrid];
    if (!reader.read(header, static_cast<size_t>(padded ? kPaddedSubgrid : kUnpaddedSubgrid))) return false;
    std::memcpy(g.name, header + kNameAt, 8);
    std::memcpy(g.parent_name, header + kParentAt, 8);
    for (int k = 0; k < 6; ++k) std::memcpy(&g.bounds[k], header + kBoundsAt + k * kBoundStride, 8);
    std::memcpy(&g.count, header + kCountAt, 4);
    if (swap) {
        kp_swap8_dbl(g.bounds, 6);
        kp_swap4_int(&g.count, 1);
    }
    g.nodes_at = reader.position();
    // The header's node count must lie inside the file before it is trusted.
    if (g.count < 1 || g.count > (reader.size() - g.nodes_at) / kNodeBytes) return false;
    return derive_shape(g);
}

void link_parents(std::vector<Subgrid> &grids)
{
    const int32_t n = static_cast<int32_t>(grids.size());
    // The first two sub-grids of each name, looked up by hash: the parent is
    // the first of its name other than the sub-grid itself.
    std::unordered_map<std::string_view, std::pair<int32_t, int32_t>> named;
    for (int32_t k = 0; k < n; ++k) {
        const auto [it, added] = named.try_emplace(std::string_view(grids[k].name, 8), k, -1);
        if (!added && it->second.second < 0) it->second.second = k;
    }
    for (int32_t k = 0; k < n; ++k) {
        if (std::memcmp(grids[k].parent_name, kNoParent, 8) == 0) continue;
        const auto it = named.find(std::string_view(grids[k].parent_name, 8));
        if (it == named.end()) continue;
        const int32_t p = it->second.first != k ? it->second.first : it->second.second;
        if (p >= 0) grids[k].parent = p;
    }
    // Children follow from the parent links, so every sub-grid has at most
    // one parent and the tree has no cycle reachable from the top.
    for (int32_t k = 0; k < n; ++k)
        if (grids[k].parent >= 0) grids[grids[k].parent].children.push_back(k);
}

bool read_nodes(std::FILE *file, const Subgrid &g, bool swap, float factor, float *lon, float *lat,
                std::vector<float> &row)
{
    for (int32_t j = 0; j < g.nrows; ++j) {
        const int64_t offset = g.nodes_at + static_cast<int64_t>(j) * g.ncols * kNodeBytes;
        if (!kp::read_at(file, offset, row.data(), static_cast<size_t>(g.ncols) * kNodeBytes)) return false;
        if (swap) kp_swap4_int(row.data(), 4 * g.ncols);
        for (int32_t i = 0; i < g.ncols; ++i) {
            const int64_t node = static_cast<int64_t>(j) * g.ncols + i;
            lat[node] = factor * row[4 * static_cast<size_t>(i)];
            lon[node] = factor * row[4 * static_cast<size_t>(i) + 1];
        }
    }
    return true;
}

}  // namespace

extern "C" int32_t kp_read_ntv2_ovrvw_header(FILE *file, int32_t *subgrids, int32_t *unit, int32_t *padded,
                                             int32_t *swap)
{
    if (file == nullptr) return 0;
    kp::FileReader reader(file);
    unsigned char keyword[8], probe[4];
    int32_t orec = 0, srec = 0, nfile = 0;
    char type[8], text[8];
    double number;
    int32_t values = 0;
    if (!reader.read(keyword, 8) || !reader.read(&orec, 4) || !reader.read(probe, 4)) return 0;
    ++values;
    const bool reversed = orec > kReversedAbove;
    const bool pads = probe[0] == 0 && probe[1] == 0 && probe[2] == 0 && probe[3] == 0;
    // Without padding the probe was the start of the next keyword.
    const auto read_int = [&](int32_t &value) {
        return reader.read(keyword, 8) && reader.read(&value, 4) && (!pads || reader.skip(4));
    };
    if (!(pads ? reader.read(keyword, 8) : reader.read(keyword, 4)) || !reader.read(&srec, 4) ||
        (pads && !reader.skip(4)))
        return 0;
    ++values;
    if (!read_int(nfile)) return 0;
    ++values;
    if (!reader.read(keyword, 8) || !reader.read(type, 8)) return 0;
    ++values;
    for (int k = 0; k < 3; ++k) {
        if (!reader.read(keyword, 8) || !reader.read(text, 8)) return 0;
        ++values;
    }
    for (int k = 0; k < 4; ++k) {
        if (!reader.read(keyword, 8) || !reader.read(&number, 8)) return 0;
        ++values;
    }
    if (reversed) {
        kp_swap4_int(&orec, 1);
        kp_swap4_int(&nfile, 1);
    }
    if (values != orec) return 0;
    if (subgrids != nullptr) *subgrids = nfile;
    if (unit != nullptr) *unit = unit_code(type);
    if (padded != nullptr) *padded = pads ? 1 : 0;
    if (swap != nullptr) *swap = reversed ? 1 : 0;
    return values;
}

namespace {

int32_t load(KP_GTCONSTANTS constants, const char *path)
{
    kp::FilePtr file = kp::open_grid_file(path);
    if (!file) return 0;
    int32_t n = 0, unit = 0, padded = 0, swap = 0;
    if (kp_read_ntv2_ovrvw_header(file.get(), &n, &unit, &padded, &swap) != kOverviewValues || unit == 0)
        return 0;

    // Every sub-grid needs at least its header: bound the count by the file.
    kp::FileReader reader(file.get());
    const int64_t overview = padded ? kPaddedOverview : kUnpaddedOverview;
    const int64_t subgrid_header = padded ? kPaddedSubgrid : kUnpaddedSubgrid;
    if (n < 1 || n > (reader.size() - overview) / subgrid_header || !reader.seek(overview)) return 0;
    std::vector<Subgrid> grids(static_cast<size_t>(n));
    int64_t total_nodes = 0;
    int32_t widest = 0;
    for (int32_t k = 0; k < n; ++k) {
        Subgrid &g = grids[k];
        if (!read_subgrid(reader, padded != 0, swap != 0, g)) return 0;
        if (k + 1 < n && !reader.skip(g.count * kNodeBytes)) return 0;
        total_nodes += g.count;
        if (g.ncols > widest) widest = g.ncols;
    }
    link_parents(grids);

    int64_t int_count = 3 + 8 * static_cast<int64_t>(n);
    for (const Subgrid &g : grids) int_count += static_cast<int64_t>(g.children.size());
    kp::GridArrays arrays{kp::allocate_array<int32_t>(int_count), kp::allocate_array<float>(2 * total_nodes),
                          kp::allocate_array<double>(6 * static_cast<int64_t>(n))};
    if (!arrays.ivals || !arrays.fvals || !arrays.dvals) return 0;

    int32_t *ivals = arrays.ivals.get();
    ivals[0] = n;
    ivals[1] = unit;
    ivals[2] = 0;
    for (const Subgrid &g : grids)
        if (std::memcmp(g.parent_name, kNoParent, 8) == 0) ++ivals[2];
    std::vector<float> row(static_cast<size_t>(widest) * 4);
    int64_t at = 3, float_offset = 0;
    for (int32_t k = 0; k < n; ++k) {
        const Subgrid &g = grids[k];
        if (g.nodes_at > INT32_MAX) return 0;
        const int32_t group[8] = {k,       g.parent, static_cast<int32_t>(g.children.size()),
                                  g.count, g.nrows,  g.ncols,
                                  static_cast<int32_t>(g.nodes_at), static_cast<int32_t>(float_offset)};
        std::memcpy(ivals + at, group, sizeof group);
        at += 8;
        for (int32_t child : g.children) ivals[at++] = child;

        double *d = arrays.dvals.get() + 6 * static_cast<int64_t>(k);
        const double f = kToDegrees[unit];
        const double b[6] = {g.bounds[0] * f,  g.bounds[1] * f, -g.bounds[2] * f,
                             -g.bounds[3] * f, g.bounds[4] * f, g.bounds[5] * f};
        std::memcpy(d, b, sizeof b);

        float *lon = arrays.fvals.get() + float_offset;
        if (!read_nodes(file.get(), g, swap != 0, kToSeconds[unit], lon, lon + g.count, row)) return 0;
        float_offset += 2 * static_cast<int64_t>(g.count);
    }
    arrays.hand_to(constants);
    return static_cast<int32_t>(2 * total_nodes);
}

}  // namespace

extern "C" int32_t kp_ntv2_constants_get(KP_GTCONSTANTS constants, const char *path)
{
    if (!kp_gtconstants_p(constants) || path == nullptr) return 0;
    kp::clear_constants(constants);
    try {
        return load(constants, path);
    } catch (const std::bad_alloc &) {  // sub-grid tables sized by a large file
        return 0;
    }
}
