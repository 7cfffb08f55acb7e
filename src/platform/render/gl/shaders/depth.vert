// Shadow casters into the shadow map, placed as the lit program places them.
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * vec4(iPosition + rotate(iRotation, aPosition * iScale), 1.0);
}
