// The fragment work is what a software rasteriser pays for. The sun is a
// directional light, so the diffuse and ambient light of a flat face are the same
// all over it, and on the smooth (tessellated) meshes they change slowly: both are
// worked out per vertex, and a fragment only scales its colour by them. What does
// not interpolate well stays per fragment: the highlight (sharp on shiny round
// meshes), the shadow lookup and the fog distance (a big polygon's corners may all
// be in the fog while its middle is not). Each surface gets a program without the
// parts it does not use: compiled with TAKES_SHADOWS for surfaces that take the
// sun's shadows and HIGHLIGHT for shiny ones.
uniform mat4 uViewProjection;
uniform mat4 uShadowLookup;
uniform float uShadowNormalOffset;
uniform vec2 uTiling;
uniform vec3 uEye;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vToEye;
out vec2 vUv;
flat out vec4 vColor;
out vec3 vAmbient;  // ambient light, and the sun's too where nothing shadows it
#if defined(TAKES_SHADOWS) || defined(HIGHLIGHT)
out vec3 vSun;  // the sun's diffuse light
#endif
#ifdef HIGHLIGHT
out vec3 vNormal;
out vec3 vHalfway;
#endif
#ifdef TAKES_SHADOWS
out vec3 vShadow;
#endif
void main() {
    vec3 world = iPosition + rotate(iRotation, aPosition * iScale);
    // Normals scale inversely to keep them perpendicular to a stretched surface.
    vec3 safeScale = sign(iScale) * max(abs(iScale), vec3(1e-6));
    vec3 normal = normalize(rotate(iRotation, aNormal / safeScale));
    vec3 toEye = uEye - world;
    vToEye = toEye;
    vUv = aUv * uTiling;
    vColor = iColor;
    vec3 sun = uLightColor * max(dot(normal, uTowardsLight), 0.0);
    vAmbient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
#if defined(TAKES_SHADOWS) || defined(HIGHLIGHT)
    vSun = sun;
#else
    vAmbient += sun;
#endif
#ifdef HIGHLIGHT
    vNormal = normal;
    vHalfway = normalize(uTowardsLight + toEye / max(length(toEye), 1e-4));
#endif
#ifdef TAKES_SHADOWS
    vShadow = (uShadowLookup * vec4(world + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
