#version 300 es
// The world drawn smaller, stretched over the window: each window pixel takes the
// nearest world pixel (a filtered lookup costs a software rasteriser about twice as much).
precision mediump float;
uniform highp vec2 uWorldPerWindowPixel;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uWorld, ivec2(gl_FragCoord.xy * uWorldPerWindowPixel), 0).rgb, 1.0);
}
