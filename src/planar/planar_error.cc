/*
 * Builds the error's message once, at construction, beside its separate parts.
 */
#include "planar/planar_error.h"

#include <utility>

namespace kavenor::planar {

// The base is initialised first, so its message copies problem before problem_ takes it.
PlanarError::PlanarError(std::uint64_t graph, std::uint64_t offset, std::string problem)
    : std::runtime_error("graph " + std::to_string(graph) + ", byte " + std::to_string(offset) +
                         ": " + problem),
      graph_(graph),
      offset_(offset),
      problem_(std::move(problem)) {}

}  // namespace kavenor::planar
