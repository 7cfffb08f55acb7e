#version 300 es
// Every widget pixel runs this one program, so it stays cheap: one bilinear
// fetch, a rounded-box distance and, for radial fills, a pseudo-angle instead of atan.
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColor;

// Signed distance to a rectangle with rounded corners, negative inside.
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - (halfSize - radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// A stand-in for the angle clockwise from straight up (y grows downwards), 0..4
// for 0..360 degrees; it rises with the angle, which is all a comparison needs.
float turn(vec2 p) {
    float t = p.x / max(abs(p.x) + abs(p.y), 1e-6);
    float a = p.y <= 0.0 ? t : (p.x >= 0.0 ? 2.0 - t : -2.0 - t);
    return a < 0.0 ? a + 4.0 : a;
}

void main() {
    float d = roundedBox(vLocal, vHalfSize, vParams.x);
    // vParams.y > 0: a soft shadow fading over that many pixels; else a crisp edge.
    float coverage =
        vParams.y > 0.0 ? 1.0 - smoothstep(-vParams.y, vParams.y, d) : clamp(0.5 - d, 0.0, 1.0);
    if (vParams.w > 0.0 && turn(vLocal) > vParams.z) coverage = 0.0;
    vec4 colour = vColor * texture(uTexture, vUv);
    fragColor = vec4(colour.rgb, colour.a * coverage);
}
