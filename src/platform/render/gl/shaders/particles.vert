#version 300 es
layout(location = 0) in vec3 iPosition;
layout(location = 1) in float iSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
    vCorner = corner * 2.0;
    vColor = iColor;
    vec3 world = iPosition + (uRight * corner.x + uUp * corner.y) * iSize;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
