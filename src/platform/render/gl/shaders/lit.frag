// The lit program's fragments: what lit.vert leaves per fragment.
precision highp float;
precision highp sampler2DShadow;
in vec3 vToEye;
in vec2 vUv;
flat in vec4 vColor;
in vec3 vAmbient;
#if defined(TAKES_SHADOWS) || defined(HIGHLIGHT)
in vec3 vSun;
#endif
#ifdef HIGHLIGHT
in vec3 vNormal;
in vec3 vHalfway;
#endif
#ifdef TAKES_SHADOWS
in vec3 vShadow;
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uSpecular;
uniform float uShininess;  // divided by 4
uniform float uShadowStrength;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, 1 / (end - start), on
out vec4 fragColor;

void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
#if defined(TAKES_SHADOWS) || defined(HIGHLIGHT)
    vec3 sun = vSun;
#ifdef TAKES_SHADOWS
    // One filtered lookup: the sampler compares four texels and blends them.
    sun *= 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
#endif
    vec3 colour = base.rgb * (vAmbient + sun);
#else
    vec3 colour = base.rgb * vAmbient;
#endif
#ifdef HIGHLIGHT
    // x^n as (1 - n (1 - x) / 4)^4: the same peak and width, a few multiplies.
    float h = max(1.0 - uShininess * (1.0 - max(dot(normalize(vNormal), vHalfway), 0.0)), 0.0);
    h *= h;
    colour += sun * (uSpecular * h * h);
#endif
    // Per fragment: a big polygon's corners may all be in the fog while its middle is not.
    float fog = uFog.z * clamp((length(vToEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog * fog), base.a);
}
