#version 300 es
// Colours the corners of the screen grid world_renderer.cpp draws the sky with.
// skyBottomReach is the same there, where the rows wholly below it are left out.
const float skyBottomReach = 0.25;
layout(location = 0) in vec2 aCorner;  // clip x, y
uniform mat3 uRays;                    // clip x, y -> world view direction
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
out vec3 vColour;
void main() {
    vec3 d = normalize(uRays * vec3(aCorner, 1.0));
    vec3 colour = d.y >= 0.0 ? mix(uHorizon, uTop, sqrt(d.y))
                             : mix(uHorizon, uBottom, sqrt(min(-d.y / skyBottomReach, 1.0)));
    float sun = max(dot(d, uTowardsSun), 0.0);
    vColour = colour + uSunColor * (pow(sun, 24.0) * 0.35);
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
