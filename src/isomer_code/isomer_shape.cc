/*
 * Takes a neighbour list through the checks in order of need: cubic, connected, plane,
 * 3-connected, stopping at the first fault.
 */
#include "isomer_code/isomer_shape.h"

#include "isomer_code/planar_embedding.h"

namespace kavenor::exact {

Shape shapeIsomer(const std::vector<std::int32_t>& neighbours, IsomerScratch& scratch) {
  Shape shape;
  shape.fault = buildPlaneGraph(neighbours, scratch.graph, shape.detail);
  if (shape.fault != ShapeFault::kNone) return shape;
  if (!isConnected(scratch.graph, scratch.search)) {
    shape.fault = ShapeFault::kNotConnected;
    return shape;
  }
  traceFaces(scratch.graph, scratch.faces);
  if (!isSphereEmbedding(scratch.graph, scratch.faces)) {
    shape.embedded_by_library = true;
    if (!embedInPlane(scratch.graph)) {
      shape.fault = ShapeFault::kNotPlanar;
      return shape;
    }
    // embedInPlane has changed the rotations, so the faces traced before no longer fit the graph;
    // isThreeConnected needs the new ones.
    traceFaces(scratch.graph, scratch.faces);
    if (!isSphereEmbedding(scratch.graph, scratch.faces)) {
      shape.fault = ShapeFault::kNotPlanar;
      return shape;
    }
  }
  if (!isThreeConnected(scratch.graph, scratch.faces)) shape.fault = ShapeFault::kNotThreeConnected;
  return shape;
}

bool reshapeIsomer(const std::vector<std::int32_t>& neighbours, bool by_library,
                   IsomerScratch& scratch) {
  std::string detail;
  if (buildPlaneGraph(neighbours, scratch.graph, detail) != ShapeFault::kNone) return false;
  // scratch.faces is not traced again here and may still belong to another isomer. `by_library`
  // must repeat shapeIsomer's embedded_by_library, or the darts stand in another order.
  return !by_library || embedInPlane(scratch.graph);
}

}  // namespace kavenor::exact
