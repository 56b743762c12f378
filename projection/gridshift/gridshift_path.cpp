// Dataset names to grid file paths. A name comes from a transformation's
// text, so it is kept from reaching outside the data home.
#include "gridshift/gridshift_path.h"

#include "kp_gridshift.h"
#include "kpproj.h"

#include <cctype>
#include <cstring>

namespace kp {

std::string dataset_base(const char *name)
{
    if (name == nullptr) return {};
    static const char kPrefix[] = "DATASET_";
    bool prefixed = true;
    for (size_t k = 0; k < sizeof kPrefix - 1; ++k) {
        if (name[k] == '\0' ||
            std::toupper(static_cast<unsigned char>(name[k])) != static_cast<unsigned char>(kPrefix[k])) {
            prefixed = false;
            break;
        }
    }
    if (!prefixed) return name;
    return std::strchr(name, '_') + 1;
}

bool stays_below(const std::string &relative)
{
    if (relative.empty() || relative[0] == '/' || relative[0] == '\\') return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string::npos) end = relative.size();
        const std::string component = relative.substr(start, end - start);
        if (component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string grid_path(const char *folder, const std::string &relative)
{
    const char *home = kp_get_datahome();
    if (home == nullptr || !stays_below(relative)) return {};
    std::string path = home;
    for (const std::string &part : {std::string(folder), relative}) {
        if (path.empty() || path.back() != '/') path += '/';
        path += part;
    }
    return path;
}

void copy_path(const std::string &path, char *out)
{
    if (path.size() >= KP_GRID_PATH_SIZE) {
        out[0] = '\0';
        return;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
}

}  // namespace kp
