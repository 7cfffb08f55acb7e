// The built-in shapes and the track mesh as the renderer draws them: their size,
// outward normals and counter-clockwise winding seen from outside.
#include <gtest/gtest.h>

#include "platform/render/gl/culling.h"
#include "platform/render/gl/mesh_data.h"
#include "platform/render/gl/mesh_library.h"

namespace kv::test {
namespace {

using gl::MeshData;

struct ShapeCase {
    MeshShape shape;
    // Half the extent along each axis. The shapes are centred on the origin, so the bounds run
    // from minus this to plus this: the capsule's {0.5, 1, 0.5} means 1 wide and 2 tall, and the
    // plane's 0 means no thickness.
    Vec3 halfSize;
};

class BuiltInShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltInShape, HasTheDocumentedSize) {
    const MeshData mesh = gl::makeShape(GetParam().shape);
    const gl::Aabb box = gl::boundsOf(mesh);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.max[axis], GetParam().halfSize[axis], 1e-4) << axis;
        EXPECT_NEAR(box.min[axis], -GetParam().halfSize[axis], 1e-4) << axis;
    }
}

TEST_P(BuiltInShape, FacesPointOutwardsAndWindCounterClockwise) {
    const MeshData mesh = gl::makeShape(GetParam().shape);
    // These sizes are asserted, not just expected, because the loop below indexes normals with
    // position indices and reads three indices per step. A mismatch would make it read past the
    // end.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vec3& n : mesh.normals) EXPECT_NEAR(glm::length(n), 1, 1e-4);
    int faces = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        // By the right-hand rule this vector points towards the viewer who sees a, b, c run
        // counter-clockwise. Its length is twice the triangle's area.
        const Vec3 face = glm::cross(b - a, c - a);
        // A triangle with two corners in one place has no area and so no direction to test.
        if (glm::length(face) < 1e-7f) continue;  // the poles of a sphere
        ++faces;
        // The sum is not normalised, since only the sign of the dot product below matters.
        const Vec3 normal = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                            mesh.normals[mesh.indices[i + 2]];
        EXPECT_GT(glm::dot(face, normal), 0) << "triangle " << i / 3;
        // Convex shapes centred on the origin: every face looks away from the centre.
        EXPECT_GE(glm::dot(face, (a + b + c) / 3.0f), -1e-6) << "triangle " << i / 3;
    }
    // Guards against a mesh whose triangles were all skipped, which would pass the loop untested.
    // The plane, a rectangle, needs at least two triangles.
    EXPECT_GE(faces, 2);
}

INSTANTIATE_TEST_SUITE_P(Mesh, BuiltInShape,
                         ::testing::Values(ShapeCase{MeshShape::box, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::sphere, {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{MeshShape::capsule, {0.5f, 1, 0.5f}},
                                           ShapeCase{MeshShape::cylinder, {0.5f, 1, 0.5f}},
                                           ShapeCase{MeshShape::plane, {0.5f, 0, 0.5f}}));

TEST(MeshNormals, GentleBendsAreSmoothedAndSharpEdgesKept) {
    // Two faces meeting at 20 degrees and a third at 90 degrees, all sharing vertex 0's position.
    MeshData mesh;
    const Vec3 flat(0, 1, 0),
        tilted =
            glm::normalize(Vec3(std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)), 0));
    mesh.positions = {Vec3(0), Vec3(0), Vec3(0)};
    mesh.normals = {flat, tilted, Vec3(0, 0, 1)};
    // The limit is 35 degrees: the 20 degree bend falls under it and is blended, the 90 degree
    // edge is over it and stays. The vertices are separate entries with equal positions and there
    // are no indices, so the sharing has to be found from the positions.
    gl::smoothNormals(mesh, 35);
    // The halfway direction, 10 degrees from both normals.
    const Vec3 between = glm::normalize(flat + tilted);
    EXPECT_NEAR(glm::dot(mesh.normals[0], between), 1, 1e-5);
    EXPECT_NEAR(glm::dot(mesh.normals[1], between), 1, 1e-5);
    // Compared exactly, because a normal beyond the limit must not be touched at all.
    EXPECT_EQ(mesh.normals[2], Vec3(0, 0, 1));
}

TEST(MeshTexturing, EachFaceIsProjectedOntoThePlaneItFacesMost) {
    MeshData mesh;
    mesh.positions = {{4, 2, 8}, {4, 2, 8}, {4, 2, 8}};
    mesh.normals = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    // The second argument is the size one texture repeat covers, so coordinates are divided by 2.
    // For the point (4, 2, 8) the top gives (4 / 2, 8 / 2), while on the two upright faces the
    // height is also negated: 2 becomes -1.
    const std::vector<Vec2> uvs = gl::boxProjectedUvs(mesh, 2);
    EXPECT_EQ(uvs[0], Vec2(2, 4));   // the top takes x and z
    EXPECT_EQ(uvs[1], Vec2(2, -1));  // the front takes x and y
    EXPECT_EQ(uvs[2], Vec2(4, -1));  // the side takes z and y
}

TEST(Culling, ABoxIsSeenOnlyInsideTheViewVolume) {
    // The camera sits at z = 10 looking towards the origin, so the far plane lies at z = -90. At
    // distance 10 the view reaches 10 * tan(30 degrees), about 5.8, up and down, and 16 / 9 of
    // that, about 10.3, to each side.
    const Mat4 viewProjection = glm::perspective(glm::radians(60.0f), 16.0f / 9, 0.3f, 100.0f) *
                                glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
    const gl::Frustum frustum(viewProjection);
    const auto unitAt = [](Vec3 c) { return gl::Aabb{c - Vec3(0.5f), c + Vec3(0.5f)}; };
    EXPECT_TRUE(frustum.intersects(unitAt({0, 0, 0})));
    // The box spans x from 9 to 10. Its near face is at distance 9.5, where the view reaches about
    // 9.7 sideways, so the box straddles the side plane.
    EXPECT_TRUE(frustum.intersects(unitAt({9.5f, 0, 0}))) << "at the edge, partly in";
    EXPECT_FALSE(frustum.intersects(unitAt({0, 0, 20}))) << "behind the camera";
    EXPECT_FALSE(frustum.intersects(unitAt({30, 0, 0})));
    EXPECT_FALSE(frustum.intersects(unitAt({0, 0, -200}))) << "beyond the far plane";
}

TEST(Culling, ATurnedAndScaledBoxIsBoundedByItsCorners) {
    const gl::Aabb unit{Vec3(-0.5f), Vec3(0.5f)};
    // The arguments are scale, rotation and position, applied in that order. Scaling first makes
    // the box 2 long in x, the quarter turn moves that length to y, and the shift then centres it
    // on x = 10. Turning before scaling would leave x from 9 to 11.
    const gl::Aabb moved =
        unit.transformed({2, 1, 1}, glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)), {10, 0, 0});
    EXPECT_NEAR(moved.min.x, 9.5f, 1e-5);
    EXPECT_NEAR(moved.max.x, 10.5f, 1e-5);
    EXPECT_NEAR(moved.min.y, -1, 1e-5);
    EXPECT_NEAR(moved.max.y, 1, 1e-5);
}

}  // namespace
}  // namespace kv::test
