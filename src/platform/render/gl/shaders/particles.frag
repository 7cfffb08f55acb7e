#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d >= 1.0) discard;
    float softness = 1.0 - d;
    fragColor = vec4(vColor.rgb, vColor.a * softness * softness);
}
