// The browser's navigation: the same Recast and Detour as the desktop links in, in their
// WebAssembly build from npm, baked and queried for the game's runtime (BakedNavMesh on the
// C++ side) through globalThis.BrNavigation. The bake follows the desktop's steps one for one.
import * as Nav from '@recast-navigation/core';
// The library's WebAssembly as a file of the site of its own (recast-navigation.wasm), which the
// browser compiles while it downloads, rather than inlined into this script.
import RecastWasm from '@recast-navigation/wasm';

const meshes = new Map();  // handle -> { navMesh, query }
let nextHandle = 1;

function vec(a, i) { return { x: a[i], y: a[i + 1], z: a[i + 2] }; }

// config: the numbers of the desktop's rcConfig and dtNavMeshCreateParams, in BakedNavMesh's order.
function bake(vertices, triangles, walkable, c) {
  const [cs, ch, slope, walkableHeight, walkableClimb, walkableRadius, maxEdgeLen, maxError,
         minRegionArea, mergeRegionArea, vertsPerPoly, detailSampleDist, detailSampleMaxError,
         agentHeight, agentRadius, agentClimb, walkFlag, queryNodes, ...grid] = c;
  // The grid the runtime planned (NavMeshBaker::PlanGrid), as the desktop's bake uses it.
  const bmin = grid.slice(0, 3), bmax = grid.slice(3, 6), [width, height] = grid.slice(6, 8);
  const nv = vertices.length / 3, nt = walkable.length;
  const ctx = new Nav.RecastBuildContext(false);
  const verts = new Nav.FloatArray(); verts.copy(vertices);
  const tris = new Nav.IntArray(); tris.copy(triangles);
  const areas = new Nav.UnsignedCharArray(); areas.resize(nt);
  const solid = Nav.allocHeightfield(), compact = Nav.allocCompactHeightfield();
  const contours = Nav.allocContourSet(), polys = Nav.allocPolyMesh(), detail = Nav.allocPolyMeshDetail();
  try {
    if (!Nav.createHeightfield(ctx, solid, width, height, bmin, bmax, cs, ch)) return -1;
    Nav.markWalkableTriangles(ctx, slope, verts, nv, tris, nt, areas);
    const view = areas.getHeapView();
    for (let i = 0; i < nt; ++i) if (!walkable[i]) view[i] = 0;
    if (!Nav.rasterizeTriangles(ctx, verts, nv, tris, areas, nt, solid, walkableClimb)) return -1;
    Nav.filterLowHangingWalkableObstacles(ctx, walkableClimb, solid);
    Nav.filterLedgeSpans(ctx, walkableHeight, walkableClimb, solid);
    Nav.filterWalkableLowHeightSpans(ctx, walkableHeight, solid);
    const built = Nav.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, solid, compact) &&
      Nav.erodeWalkableArea(ctx, walkableRadius, compact) &&
      Nav.buildDistanceField(ctx, compact) &&
      Nav.buildRegions(ctx, compact, 0, minRegionArea, mergeRegionArea) &&
      Nav.buildContours(ctx, compact, maxError, maxEdgeLen, contours) &&
      Nav.buildPolyMesh(ctx, contours, vertsPerPoly, polys) &&
      Nav.buildPolyMeshDetail(ctx, polys, compact, detailSampleDist, detailSampleMaxError, detail);
    if (!built || polys.npolys() === 0) return -1;
    const walkableArea = 63;  // Recast's RC_WALKABLE_AREA
    for (let i = 0; i < polys.npolys(); ++i) polys.setFlags(i, polys.areas(i) === walkableArea ? walkFlag : 0);
    const params = new Nav.NavMeshCreateParams();
    params.setPolyMeshCreateParams(polys);
    params.setPolyMeshDetailCreateParams(detail);
    params.setWalkableHeight(agentHeight);
    params.setWalkableRadius(agentRadius);
    params.setWalkableClimb(agentClimb);
    params.setCellSize(cs);
    params.setCellHeight(ch);
    params.setBuildBvTree(true);
    const data = Nav.createNavMeshData(params);
    params.destroy();
    if (!data.success) return 0;
    const navMesh = new Nav.NavMesh();
    if (!navMesh.initSolo(data.navMeshData)) { navMesh.destroy(); return 0; }
    return keep(navMesh, queryNodes);
  } finally {
    Nav.freeHeightfield(solid); Nav.freeCompactHeightfield(compact); Nav.freeContourSet(contours);
    Nav.freePolyMesh(polys); Nav.freePolyMeshDetail(detail);
    verts.destroy(); tris.destroy(); areas.destroy(); ctx.destroy();
  }
}

function keep(navMesh, queryNodes) {
  const query = new Nav.NavMeshQuery(navMesh, { maxNodes: queryNodes });
  const handle = nextHandle++;
  meshes.set(handle, { navMesh, query });
  return handle;
}

// A mesh from an earlier bake's export (the runtime keeps one per geometry): its handle, or 0.
function load(bytes, queryNodes) {
  const { navMesh } = Nav.importNavMesh(bytes);
  if (navMesh.getMaxTiles() === 0) { navMesh.destroy(); return 0; }  // the data did not load
  return keep(navMesh, queryNodes);
}

// The mesh as bytes that load() takes back; the last one asked for is remembered, as the runtime
// asks for its size and then its bytes.
let lastExport = { handle: 0, bytes: null };
function exportMesh(handle) {
  if (lastExport.handle !== handle) lastExport = { handle, bytes: Nav.exportNavMesh(meshes.get(handle).navMesh) };
  return lastExport.bytes;
}

function drop(handle) {
  const mesh = meshes.get(handle);
  if (!mesh) return;
  mesh.query.destroy();
  mesh.navMesh.destroy();
  meshes.delete(handle);
  if (lastExport.handle === handle) lastExport = { handle: 0, bytes: null };
}

function nearest(mesh, point, extents) {
  const found = mesh.query.findNearestPoly(vec(point, 0), { halfExtents: vec(extents, 0) });
  return found.success && found.nearestRef !== 0 ? found : null;
}

// The mesh point nearest to point[0..2], written to out[0..2]; false when there is none.
function sample(handle, point, extents, out) {
  const found = nearest(meshes.get(handle), point, extents);
  if (!found) return false;
  out[0] = found.nearestPoint.x; out[1] = found.nearestPoint.y; out[2] = found.nearestPoint.z;
  return true;
}

// Corners into out (3 floats each, at most capacity); the count, and result.complete.
function path(handle, start, end, extents, maxPolys, out, capacity, result) {
  const mesh = meshes.get(handle);
  const from = nearest(mesh, start, extents), to = nearest(mesh, end, extents);
  if (!from || !to) return 0;
  const found = mesh.query.findPath(from.nearestRef, to.nearestRef, from.nearestPoint, to.nearestPoint,
                                    { maxPathPolys: maxPolys });
  try {
    const count = found.polys.size;
    if (!found.success || count === 0) return 0;
    // A partial path heads for the nearest point of the last polygon it reached.
    const last = found.polys.get(count - 1);
    result.complete = last === to.nearestRef;
    let target = to.nearestPoint;
    if (!result.complete) target = mesh.query.closestPointOnPoly(last, target).closestPoint;
    const straight = mesh.query.findStraightPath(from.nearestPoint, target, found.polys,
                                                 { maxStraightPathPoints: capacity });
    try {
      if (!straight.success) return 0;
      const corners = straight.straightPath.getHeapView();
      for (let i = 0; i < straight.straightPathCount * 3; ++i) out[i] = corners[i];
      return straight.straightPathCount;
    } finally {
      straight.straightPath.destroy(); straight.straightPathFlags.destroy(); straight.straightPathRefs.destroy();
    }
  } finally {
    found.polys.destroy();
  }
}

globalThis.BrNavigation = {
  ready: Nav.init(() => RecastWasm({ locateFile: () => 'recast-navigation.wasm' })),
  bake, load, exportMesh, drop, sample, path,
};
