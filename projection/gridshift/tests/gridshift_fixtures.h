// Small grid-shift files written by the tests, and a scratch data home.
#ifndef KP_TESTS_GRIDSHIFT_FIXTURES_H
#define KP_TESTS_GRIDSHIFT_FIXTURES_H

#include "kpproj.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

namespace fs = std::filesystem;

// A fresh folder used as the data home for the life of the object.
class DataHome {
public:
    DataHome()
    {
        char pattern[] = "/tmp/kpgridXXXXXX";
        root_ = mkdtemp(pattern);
        current() = root_.string();
        kp_datahome_setfunc([] { return current().c_str(); });
    }
    ~DataHome()
    {
        kp_datahome_setfunc(nullptr);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path &root() const { return root_; }
    // Creates the parent folders of a path below the home and returns it.
    std::string file(const std::string &relative) const
    {
        const fs::path path = root_ / relative;
        fs::create_directories(path.parent_path());
        return path.string();
    }

private:
    static std::string &current()
    {
        static std::string home;
        return home;
    }
    fs::path root_;
};

// Little helper for writing binary records in host or reversed byte order.
class Bytes {
public:
    explicit Bytes(bool reversed) : reversed_(reversed) {}
    template <typename T>
    Bytes &put(T value)
    {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        if (reversed_)
            for (size_t k = 0; k < sizeof(T) / 2; ++k) std::swap(raw[k], raw[sizeof(T) - 1 - k]);
        data_.insert(data_.end(), raw, raw + sizeof(T));
        return *this;
    }
    // Overwrites a value already written at offset.
    template <typename T>
    Bytes &patch(size_t offset, T value)
    {
        Bytes one(reversed_);
        one.put(value);
        std::copy(one.data_.begin(), one.data_.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
        return *this;
    }
    Bytes &text(const char *s, size_t width)
    {
        for (size_t k = 0; k < width; ++k) data_.push_back(k < std::strlen(s) ? static_cast<unsigned char>(s[k]) : ' ');
        return *this;
    }
    Bytes &zeros(size_t n)
    {
        data_.insert(data_.end(), n, 0);
        return *this;
    }
    size_t size() const { return data_.size(); }
    void write(const std::string &path, size_t keep = SIZE_MAX) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data_.data()),
                  static_cast<std::streamsize>(std::min(keep, data_.size())));
    }

private:
    bool reversed_;
    std::vector<unsigned char> data_;
};

// One grid of a NADCON pair: value(column, row) in arc-seconds.
struct NadconGrid {
    int32_t ncols, nrows;
    float xmin, dx, ymin, dy;
};

inline Bytes nadcon_file(const NadconGrid &g, const std::function<float(int, int)> &value, bool reversed)
{
    Bytes b(reversed);
    const size_t record = 4 * static_cast<size_t>(g.ncols) + 4;
    b.text("synthetic grid", 64);
    b.put<int32_t>(g.ncols).put<int32_t>(g.nrows).put<int32_t>(1);
    b.put<float>(g.xmin).put<float>(g.dx).put<float>(g.ymin).put<float>(g.dy).put<float>(0.0f);
    b.zeros(record - 96);
    for (int r = 0; r < g.nrows; ++r) {
        b.put<int32_t>(0);
        for (int c = 0; c < g.ncols; ++c) b.put<float>(value(c, r));
    }
    return b;
}

// One NTv2 sub-grid; bounds in the file's unit, longitudes positive west.
// shift(i, j) gives the (latitude, longitude) shift of node i from the east
// in row j from the south.
struct Ntv2Subgrid {
    const char *name, *parent;
    double s_lat, n_lat, e_long, w_long, lat_inc, long_inc;
    std::function<std::pair<float, float>(int, int)> shift;
    int32_t count_override = 0;  // nonzero: GS_COUNT written instead of the real one
};

inline int ntv2_count(double low, double high, double inc)
{
    return static_cast<int>(std::abs(high - low) / inc + 1.5);
}

inline Bytes ntv2_file(const std::vector<Ntv2Subgrid> &grids, bool padded, bool reversed,
                       const char *unit = "SECONDS", int32_t num_orec = 11)
{
    Bytes b(reversed);
    const auto integer = [&](const char *key, int32_t v) {
        b.text(key, 8).put<int32_t>(v);
        if (padded) b.zeros(4);
    };
    integer("NUM_OREC", num_orec);
    integer("NUM_SREC", 11);
    integer("NUM_FILE", static_cast<int32_t>(grids.size()));
    b.text("GS_TYPE", 8).text(unit, 8);
    b.text("VERSION", 8).text("NTv2.0", 8);
    b.text("SYSTEM_F", 8).text("OLD", 8);
    b.text("SYSTEM_T", 8).text("NEW", 8);
    for (const char *key : {"MAJOR_F ", "MINOR_F ", "MAJOR_T ", "MINOR_T "}) b.text(key, 8).put<double>(6378137.0);
    for (const Ntv2Subgrid &g : grids) {
        const int rows = ntv2_count(g.s_lat, g.n_lat, g.lat_inc);
        const int cols = ntv2_count(g.e_long, g.w_long, g.long_inc);
        b.text("SUB_NAME", 8).text(g.name, 8);
        b.text("PARENT", 8).text(g.parent, 8);
        b.text("CREATED", 8).text("20260101", 8);
        b.text("UPDATED", 8).text("20260101", 8);
        b.text("S_LAT", 8).put<double>(g.s_lat);
        b.text("N_LAT", 8).put<double>(g.n_lat);
        b.text("E_LONG", 8).put<double>(g.e_long);
        b.text("W_LONG", 8).put<double>(g.w_long);
        b.text("LAT_INC", 8).put<double>(g.lat_inc);
        b.text("LONG_INC", 8).put<double>(g.long_inc);
        integer("GS_COUNT", g.count_override != 0 ? g.count_override : rows * cols);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                const auto [lat, lon] = g.shift(i, j);
                b.put<float>(lat).put<float>(lon).put<float>(0.01f).put<float>(0.01f);
            }
    }
    return b;
}

}  // namespace fixtures

#endif
