/*
 * Uploads a mesh once and then draws many copies of it in a single call. The constructor
 * interleaves the vertex data and records its layout in a vertex array. Per-copy data comes from a
 * buffer the caller owns, which is attached anew for each draw.
 */
#include "platform/render/gl/gpu_mesh.h"

#include <cstddef>

namespace kv::gl {

namespace {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// With a buffer bound, GL takes the attribute "pointer" as a byte offset into it.
void* offsetOf(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data)
    : indexCount_(GLsizei(data.indices.size())), radius_(data.boundingRadius()) {
    // There must be a normal for each position; missing texture coordinates become zero.
    std::vector<Vertex> vertices(data.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {data.positions[i], data.normals[i],
                       i < data.uvs.size() ? data.uvs[i] : Vec2(0)};

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offsetOf(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          offsetOf(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetOf(offsetof(Vertex, uv)));
    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, so it must be made while vao_ is bound, and drawing
    // needs no rebinding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 advances these attributes once per copy instead of once per vertex.
        // drawInstances() sets where they read from.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::drawInstances(GLuint instanceBuffer, size_t first, size_t count) const {
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The starting copy is chosen by shifting the offsets: first = 10 skips ten Instance records.
    // Each pointer call also captures the instance buffer bound above, so that binding has to come
    // first.
    const size_t base = first * sizeof(Instance);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          offsetOf(base + offsetof(Instance, position)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          offsetOf(base + offsetof(Instance, rotation)));
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          offsetOf(base + offsetof(Instance, scale)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          offsetOf(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

}  // namespace kv::gl
