// A private folder of a fuzz target's process for the files its readers
// take: made owner-only (mkdtemp) at the first use and removed, with all
// it holds, when the process exits.
#ifndef VLM_FUZZ_SCRATCH_FOLDER_H
#define VLM_FUZZ_SCRATCH_FOLDER_H

#include <cstddef>
#include <string>

namespace vlm_fuzz
{

// The folder's path.
const std::string &scratch_folder();

// The path of `name` ("file" or "etc/file") inside the folder; the folders
// it names are made, owner-only, when missing.
std::string scratch_path(const std::string &name);

// Writes the bytes as the file `name` inside the folder, replacing it
// (owner-only, never through a link). The file's path, or an empty string
// when it could not be written whole.
std::string write_scratch_file(const std::string &name, const void *data, size_t size);

} // namespace vlm_fuzz

#endif
