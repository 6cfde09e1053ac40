#include "platform/render/mesh_combine.h"

#include <gtest/gtest.h>

#include "platform/render/primitive_meshes.h"

namespace orv {
namespace {

// Faces keep facing away from their piece's centre after the move, whatever
// the matrix (a mirror included), and normals follow the faces.
TEST(CombineMeshes, PiecesLandWhereTheirMatricesPutThemAndStillFaceOutwards) {
  struct Case {
    const char* name;
    Matrix4x4 m;
  } cases[] = {
      {"moved", Matrix4x4::Translate({10, 0, -4})},
      {"turned and stretched",
       Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(20, 45, 0), {4, 1, 0.5f})},
      {"mirrored", Matrix4x4::TRS({-6, 0, 0}, Quaternion{}, {-1, 1, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cube = PrimitiveMeshes::Cube();
    auto out = CombineMeshes({{cube, -1, c.m, 0}});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Validate(), "");
    const Vector3 centre = c.m.MultiplyPoint3x4({});
    const auto& v = out->vertices();
    const auto& n = out->normals();
    const auto& t = out->GetTriangles();
    ASSERT_EQ(t.size(), cube->GetTriangles().size());
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      const Vector3 face = Vector3::Cross(b - a, d - a);
      ASSERT_GT(Vector3::Dot(face, (a + b + d) / 3.0f - centre), 0) << "triangle " << i / 3;
      ASSERT_GT(Vector3::Dot(face, n[t[i]]), 0) << "triangle " << i / 3;
      ASSERT_NEAR(n[t[i]].magnitude(), 1, 1e-4f);
    }
  }
}

TEST(CombineMeshes, PiecesGoToTheirTargetSubmeshesAndTheBoundsCoverThemAll) {
  auto cube = PrimitiveMeshes::Cube();
  auto out = CombineMeshes({{cube, -1, Matrix4x4::Translate({-50, 0, 0}), 0},
                            {cube, -1, Matrix4x4::Translate({50, 0, 0}), 2},
                            {cube, -1, Matrix4x4::Translate({0, 7, 0}), 0},
                            {nullptr, -1, {}, 1}});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->subMeshCount(), 3);
  const size_t perCube = cube->GetTriangles().size();
  EXPECT_EQ(out->GetTriangles(0).size(), 2 * perCube);
  EXPECT_TRUE(out->GetTriangles(1).empty());
  EXPECT_EQ(out->GetTriangles(2).size(), perCube);
  EXPECT_EQ(out->vertices().size(), 3 * cube->vertices().size());
  EXPECT_NEAR(out->bounds().min().x, -50.5f, 1e-4f);
  EXPECT_NEAR(out->bounds().max().x, 50.5f, 1e-4f);
  EXPECT_NEAR(out->bounds().max().y, 7.5f, 1e-4f);
  EXPECT_EQ(CombineMeshes({}), nullptr);
}

}  // namespace
}  // namespace orv
