// Seed inputs of the fuzz targets, made by the project's own writers so
// that each target starts past the first checks of its readers. A target's
// seed source registers its writer with VLM_FUZZ_SEEDS(<target name>);
// vlm_fuzz_seeds writes what it adds as the target's committed corpus.
#ifndef VLM_FUZZ_SEED_CORPUS_H
#define VLM_FUZZ_SEED_CORPUS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlm_fuzz
{

using Bytes = std::vector<uint8_t>;

class Seeds
{
public:
  // One input, stored under `name` (letters, digits, '-' and '_').
  void add(const std::string &name, Bytes bytes);
  void add(const std::string &name, std::string_view text);
  // The input with `selector` bytes in front, as targets that pick their
  // reader from leading bytes take it.
  void add(const std::string &name, const Bytes &selector, const Bytes &bytes);

  const std::vector<std::pair<std::string, Bytes>> &inputs() const
  {
    return inputs_;
  }

private:
  std::vector<std::pair<std::string, Bytes>> inputs_;
};

using SeedWriter = void (*)(Seeds &);

struct Registration {
  Registration(const char *target, SeedWriter writer);
};

// The writer registered for `target`, or nullptr.
SeedWriter seed_writer(const std::string &target);

} // namespace vlm_fuzz

#define VLM_FUZZ_SEEDS(TARGET)                                                                     \
  static void vlm_fuzz_seeds_##TARGET(vlm_fuzz::Seeds &);                                          \
  static const vlm_fuzz::Registration vlm_fuzz_registration_##TARGET(#TARGET,                      \
                                                                     vlm_fuzz_seeds_##TARGET);     \
  static void vlm_fuzz_seeds_##TARGET(vlm_fuzz::Seeds &seeds)

#endif
