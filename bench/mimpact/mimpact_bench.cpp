// Collision models side by side with FCL's oriented-box models of the same meshes and poses:
// model build (time and heap per triangle) and first-contact queries for surfaces that overlap,
// nearly touch, nest, link or lie far apart, and a drill moving along a window profile bar.
// The cases at 1M triangles run only with --large.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "tests/mimpact/mesh_util.h"

#ifdef TORNIX_WITH_FCL
#include <fcl/fcl.h>
#endif

using namespace mimpact_test;

namespace {

using Matrix = std::array<float, 16>;

Matrix Multiply(const Matrix& b, const Matrix& a) {  // a then b
  Matrix r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r[col * 4 + row] += b[k * 4 + row] * a[col * 4 + k];
  return r;
}

Matrix Translation(float x, float y, float z) { return RigidTransform(1, 0, 0, 0, x, y, z); }

Matrix RandomRotation(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1), angle(0, 6.2831853f);
  float x, y, z, len;
  do {
    x = u(rng), y = u(rng), z = u(rng);
    len = std::sqrt(x * x + y * y + z * z);
  } while (len < 0.1f || len > 1);
  return RigidTransform(x / len, y / len, z / len, angle(rng), 0, 0, 0);
}

// One query: the placements of both models.
struct Pose {
  Matrix a, b;
};

struct Scene {
  std::vector<Tri> a, b;
  std::vector<Pose> poses;
};

constexpr int kPoses = 64;

// Both meshes moved together by random rigid motions, the second one also turned about its own
// centre `c` by `spin` (which keeps the gap for shapes symmetric about it).
std::vector<Pose> Poses(const std::array<float, 3>& c,
                        const std::function<Matrix(std::mt19937&)>& spin) {
  std::mt19937 rng(77);
  std::vector<Pose> out;
  for (int k = 0; k < kPoses; ++k) {
    Matrix world = RandomRotation(rng);
    world[12] = 10, world[13] = -20, world[14] = 5;
    const Matrix turn = Multiply(Translation(c[0], c[1], c[2]),
                                 Multiply(spin(rng), Translation(-c[0], -c[1], -c[2])));
    out.push_back({world, Multiply(world, turn)});
  }
  return out;
}

Matrix AnyRotation(std::mt19937& rng) { return RandomRotation(rng); }
Matrix AboutY(std::mt19937& rng) {
  return RigidTransform(0, 1, 0, std::uniform_real_distribution<float>(0, 6.2831853f)(rng), 0, 0,
                        0);
}

// Two unit spheres whose centres are `d` apart along the diagonal; radius `r` for the second.
Scene Spheres(int n, float r, float d) {
  const float c = d / 1.7320508f;
  return {SphereMesh(n, 1, 0, 0, 0), SphereMesh(n, r, c, c, c), Poses({c, c, c}, AnyRotation)};
}

// Two tori of radius 1 and tube 0.25 linked like chain links: the second stands in the x-z plane
// with its centre line through the first's hole, passing its inner rim `gap` away.
Scene Tori(int n, float gap) {
  Scene s;
  s.a = TorusMesh(n / 2, 1, 0.25f, 0, 0, 0);
  const float cx = 1.5f - gap;
  const Matrix stand = Multiply(Translation(cx, 0, 0), RigidTransform(1, 0, 0, 1.5707963f, 0, 0, 0));
  for (const Tri& t : TorusMesh(n / 2, 1, 0.25f, 0, 0, 0)) {
    Tri p;
    for (int v = 0; v < 3; ++v)
      for (int i = 0; i < 3; ++i)
        p[v * 3 + i] = stand[i] * t[v * 3] + stand[4 + i] * t[v * 3 + 1] +
                       stand[8 + i] * t[v * 3 + 2] + stand[12 + i];
    s.b.push_back(p);
  }
  s.poses = Poses({cx, 0, 0}, AboutY);
  return s;
}

// A window profile (mm), its chambers and a 3 m bar of it; a 10 mm drill along its top face,
// half of the poses 0.5 mm above it, half 1 mm into it.
Scene DrillAlongBar(int slices) {
  const std::vector<std::array<float, 2>> outer = {
      {0, 0},   {70, 0},  {70, 52}, {64, 52}, {64, 60}, {56, 66}, {40, 66}, {40, 80},
      {30, 80}, {30, 66}, {12, 66}, {12, 58}, {4, 58},  {4, 46},  {0, 46}};
  const std::vector<std::vector<std::array<float, 2>>> chambers = {
      {{5, 5}, {25, 5}, {25, 40}, {5, 40}},
      {{29, 5}, {65, 5}, {65, 47}, {29, 47}},
      {{16, 51}, {52, 51}, {52, 61}, {16, 61}}};
  Scene s;
  s.a = ExtrudedMesh(outer, 3000, slices);
  for (const auto& c : chambers) {
    auto walls = ExtrudedMesh(c, 3000, slices);
    s.a.insert(s.a.end(), walls.begin(), walls.end());
  }
  s.b = DrillMesh(5, 3, 40, 64);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> along(20, 2980), across(15, 54);
  const Matrix upright = RigidTransform(1, 0, 0, -1.5707963f, 0, 0, 0);  // tip down -y
  const Matrix identity = Translation(0, 0, 0);
  for (int k = 0; k < kPoses; ++k) {
    const float x = across(rng), z = along(rng);
    float top = 66;
    if (x >= 30 && x <= 40) top = 80;  // over the raised lip
    const float y = top + (k % 2 ? 0.5f : -1.0f);
    s.poses.push_back({identity, Multiply(Translation(x, y, z), upright)});
  }
  return s;
}

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // large blocks are mapped apart from the heap
}

// Runs `query` (pose index -> hit) over the poses in turn and counts the hits.
template <typename Query>
void TimeQueries(benchmark::State& state, size_t poses, Query query) {
  size_t k = 0;
  int hits = 0, queries = 0;
  for (auto _ : state) {
    const bool hit = query(k++ % poses);
    benchmark::DoNotOptimize(hit);
    hits += hit, ++queries;
  }
  state.counters["hit%"] = queries ? 100.0 * hits / queries : 0;
}

// Times `build` (a model of `tris`) and measures the heap it keeps.
template <typename Build>
void TimeBuild(benchmark::State& state, const std::vector<Tri>& tris, Build build) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto m = build(tris);
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(m.get());
  }
  state.counters["bytes/tri"] = static_cast<double>(bytes) / tris.size();
}

// --- MImpact ---------------------------------------------------------------------------------

void MImpactQuery(benchmark::State& state, const Scene& s) {
  auto a = MakeModel(s.a), b = MakeModel(s.b);
  TimeQueries(state, s.poses.size(), [&](size_t k) {
    a->SetTransform(s.poses[k].a.data());
    b->SetTransform(s.poses[k].b.data());
    return a->Collides(b.get());
  });
}

void MImpactBuild(benchmark::State& state, const std::vector<Tri>& tris) {
  TimeBuild(state, tris, [](const std::vector<Tri>& t) { return MakeModel(t); });
}

// --- FCL -------------------------------------------------------------------------------------

#ifdef TORNIX_WITH_FCL
using FclModel = fcl::BVHModel<fcl::OBBRSSd>;

std::shared_ptr<FclModel> FclBuild(const std::vector<Tri>& tris) {
  std::vector<fcl::Vector3d> vertices;
  std::vector<fcl::Triangle> faces;
  vertices.reserve(tris.size() * 3);
  faces.reserve(tris.size());
  for (const Tri& t : tris) {
    const size_t i = vertices.size();
    for (int v = 0; v < 3; ++v) vertices.emplace_back(t[v * 3], t[v * 3 + 1], t[v * 3 + 2]);
    faces.emplace_back(i, i + 1, i + 2);
  }
  auto m = std::make_shared<FclModel>();
  m->beginModel(static_cast<int>(faces.size()), static_cast<int>(vertices.size()));
  m->addSubModel(vertices, faces);
  m->endModel();
  return m;
}

fcl::Transform3d FclTransform(const Matrix& m) {
  fcl::Transform3d t = fcl::Transform3d::Identity();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) t.linear()(row, col) = m[col * 4 + row];
    t.translation()(row) = m[12 + row];
  }
  return t;
}

void FclQuery(benchmark::State& state, const Scene& s) {
  auto a = FclBuild(s.a), b = FclBuild(s.b);
  std::vector<std::pair<fcl::Transform3d, fcl::Transform3d>> poses;
  for (const Pose& p : s.poses) poses.emplace_back(FclTransform(p.a), FclTransform(p.b));
  const fcl::CollisionRequestd request(1, false);
  TimeQueries(state, poses.size(), [&](size_t k) {
    fcl::CollisionResultd result;
    fcl::collide(a.get(), poses[k].first, b.get(), poses[k].second, request, result);
    return result.isCollision();
  });
}

void FclBuildBench(benchmark::State& state, const std::vector<Tri>& tris) {
  TimeBuild(state, tris, FclBuild);
}
#endif

// Scenes are made once, on first use, and kept for both libraries.
template <typename Make>
const Scene& Cached(const std::string& key, Make make) {
  static std::map<std::string, Scene> cache;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, make()).first;
  return it->second;
}

struct Case {
  const char* name;
  std::function<Scene(int)> make;
};

void Register(int n) {
  const std::string size = n >= 1000000 ? std::to_string(n / 1000000) + "M"
                                        : std::to_string(n / 1000) + "k";
  const std::vector<Case> cases = {
      {"Overlapping", [](int m) { return Spheres(m, 1, 1.9f); }},
      {"NearMiss", [](int m) { return Spheres(m, 1, 2.02f); }},
      {"Nested", [](int m) { return Spheres(m, 0.97f, 0); }},
      {"LinkedTori", [](int m) { return Tori(m, 0.02f); }},
      {"FarApart", [](int m) { return Spheres(m, 1, 10); }},
  };
  auto sphere = [n] { return SphereMesh(n, 1, 0, 0, 0); };
  const std::string buildKey = "build" + size;
  benchmark::RegisterBenchmark(("Build/" + size + "/MImpact").c_str(),
                               [=](benchmark::State& st) {
                                 MImpactBuild(st, Cached(buildKey, [&] {
                                                return Scene{sphere(), {}, {}};
                                              }).a);
                               })
      ->Unit(benchmark::kMillisecond);
#ifdef TORNIX_WITH_FCL
  benchmark::RegisterBenchmark(("Build/" + size + "/FCL").c_str(),
                               [=](benchmark::State& st) {
                                 FclBuildBench(st, Cached(buildKey, [&] {
                                                 return Scene{sphere(), {}, {}};
                                               }).a);
                               })
      ->Unit(benchmark::kMillisecond);
#endif
  for (const Case& c : cases) {
    const std::string key = std::string(c.name) + size;
    auto make = c.make;
    benchmark::RegisterBenchmark((std::string(c.name) + "/" + size + "/MImpact").c_str(),
                                 [=](benchmark::State& st) {
                                   MImpactQuery(st, Cached(key, [&] { return make(n); }));
                                 })
        ->Unit(benchmark::kMicrosecond);
#ifdef TORNIX_WITH_FCL
    benchmark::RegisterBenchmark((std::string(c.name) + "/" + size + "/FCL").c_str(),
                                 [=](benchmark::State& st) {
                                   FclQuery(st, Cached(key, [&] { return make(n); }));
                                 })
        ->Unit(benchmark::kMicrosecond);
#endif
  }
}

void RegisterDrill() {
  auto scene = [] { return DrillAlongBar(100); };
  benchmark::RegisterBenchmark("DrillAlongBar/MImpact", [=](benchmark::State& st) {
    MImpactQuery(st, Cached("drill", scene));
  })->Unit(benchmark::kMicrosecond);
#ifdef TORNIX_WITH_FCL
  benchmark::RegisterBenchmark("DrillAlongBar/FCL", [=](benchmark::State& st) {
    FclQuery(st, Cached("drill", scene));
  })->Unit(benchmark::kMicrosecond);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  bool large = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0)
      large = true;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  for (int n : {1000, 10000, 100000}) Register(n);
  if (large) Register(1000000);
  RegisterDrill();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
