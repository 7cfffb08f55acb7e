// The GLSL of the GL backend, from the files in shaders/ (the build embeds each
// file's text here: name.vert is nameVertex, name.frag nameFragment, name.glsl
// name). A file that starts with #version is a whole stage; the others are pieces
// that world_renderer.cpp puts after its own #version line and #defines.
#pragma once

namespace kv::gl::shaders {

// The instance's pose applied to a vertex: the start of the lit and depth vertex stages.
extern const char* const instanceTransform;

// Meshes lit by the sun and the ambient light, with shadows, highlight and fog.
extern const char* const litVertex;
extern const char* const litFragment;

// Shadow casters, depth only.
extern const char* const depthVertex;
extern const char* const depthFragment;

// The sky's gradient behind the world.
extern const char* const skyVertex;
extern const char* const skyFragment;

// Widgets: rounded boxes, text, images and radial fills.
extern const char* const uiVertex;
extern const char* const uiFragment;
// A flat cover over the whole window, with the widgets' vertex stage.
extern const char* const uiCoverFragment;

// The world drawn off screen, stretched over the window.
extern const char* const stretchVertex;
extern const char* const stretchFragment;

// Particles as round soft sprites facing the camera.
extern const char* const particlesVertex;
extern const char* const particlesFragment;

}  // namespace kv::gl::shaders
