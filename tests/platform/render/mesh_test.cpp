#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/primitive_meshes.h"

namespace orv {
namespace {

// Culling keeps clockwise faces; a wrongly wound primitive shows its inside.
TEST(PrimitiveMeshes, EveryTriangleFacesOutwardsAndMatchesItsNormals) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
  } cases[] = {
      {"cube", [] { return PrimitiveMeshes::Cube(); }},
      {"sphere", [] { return PrimitiveMeshes::Sphere(12, 8, false); }},
      {"flat sphere", [] { return PrimitiveMeshes::Sphere(7, 5, true); }},
      {"cylinder", [] { return PrimitiveMeshes::Cylinder(10, false); }},
      {"flat cylinder", [] { return PrimitiveMeshes::Cylinder(6, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    EXPECT_EQ(m->Validate(), "");
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& t = m->GetTriangles();
    ASSERT_FALSE(t.empty());
    for (size_t i = 0; i < t.size(); i += 3) {
      Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      Vector3 face = Vector3::Cross(b - a, d - a);
      Vector3 centroid = (a + b + d) / 3.0f;
      ASSERT_GT(Vector3::Dot(face, centroid), 0) << "triangle " << i / 3;
      ASSERT_GT(Vector3::Dot(face, n[t[i]]), 0) << "triangle " << i / 3;
    }
  }
}

TEST(PrimitiveMeshes, QuadAndPlaneFaceTheirDocumentedSides) {
  auto quad = PrimitiveMeshes::Quad();
  quad->RecalculateNormals();
  for (const Vector3& n : quad->normals()) EXPECT_EQ(n, Vector3::back());
  auto plane = PrimitiveMeshes::Plane(4, 2);
  plane->RecalculateNormals();
  for (const Vector3& n : plane->normals()) EXPECT_EQ(n, Vector3::up());
  EXPECT_EQ(plane->bounds().size(), Vector3(4, 0, 4));
}

TEST(Mesh, ValidateNamesTheProblem) {
  auto m = Mesh::Create();
  m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m->SetTriangles({0, 1, 2});
  EXPECT_EQ(m->Validate(), "");
  m->SetTriangles({0, 1, 3});
  EXPECT_NE(m->Validate().find("index 3"), std::string::npos);
  m->SetTriangles({0, 1});
  EXPECT_NE(m->Validate().find("multiple of 3"), std::string::npos);
  m->SetTriangles({0, 1, 2});
  m->SetUVs({{0, 0}});
  EXPECT_NE(m->Validate().find("uv"), std::string::npos);
}

TEST(Mesh, SubmeshesKeepTheirOwnTrianglesAndChangesBumpTheVersion) {
  auto m = PrimitiveMeshes::Cube();
  uint64_t v0 = m->version();
  std::vector<uint32_t> all = m->GetTriangles();
  m->SetTriangles(std::vector<uint32_t>(all.begin(), all.begin() + 6), 0);
  m->SetTriangles(std::vector<uint32_t>(all.begin() + 6, all.end()), 1);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->indexCount(), all.size());
  EXPECT_GT(m->version(), v0);
}

}  // namespace
}  // namespace orv
