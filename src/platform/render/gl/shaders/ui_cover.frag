#version 300 es
// A flat colour over the whole window (a panel's dimming cover): what the widget program gives
// it (square corners, a white texel, every pixel wholly inside) without its texture fetch and
// box distance, which a software rasteriser pays at every pixel of the window.
precision highp float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
