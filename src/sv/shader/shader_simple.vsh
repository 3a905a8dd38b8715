// The colour shader of meshes: a position in window pixels and a colour per vertex.
uniform mat4 transform;
uniform vec4 ucolor;
attribute vec4 position;
attribute vec4 color;
varying vec4 colorVarying;

void main() {
    gl_Position = transform * position;
    colorVarying = color * ucolor;
}
