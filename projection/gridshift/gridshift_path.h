// Turning a dataset name into the path of a grid file under the data home.
#ifndef KP_GRIDSHIFT_GRIDSHIFT_PATH_H
#define KP_GRIDSHIFT_GRIDSHIFT_PATH_H

#include <string>

namespace kp {

// The name without a leading "Dataset_" (any letter case): the part after
// its first '_'. Any other name is returned whole.
std::string dataset_base(const char *name);

// True when a relative file name stays below the folder it is joined to: not
// empty, not absolute, and without "." or ".." components ('/' and '\'
// both count as separators).
bool stays_below(const std::string &relative);

// <data home>/<folder>/<relative>, or empty when there is no data home or the
// relative name could leave the folder.
std::string grid_path(const char *folder, const std::string &relative);

// Copies a path into a caller's buffer of KP_GRID_PATH_SIZE bytes; an empty
// string when it does not fit.
void copy_path(const std::string &path, char *out);

}  // namespace kp

#endif
