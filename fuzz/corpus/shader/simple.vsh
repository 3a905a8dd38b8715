// The colour shader of meshes: a position in the mesh's units and a colour per vertex, tinted.
uniform mat4 transform;
uniform vec4 ucolor;
attribute vec4 position;
attribute vec4 color;
varying vec4 colorVarying;

void main() {
    gl_Position = transform * position;
    colorVarying = color * ucolor;
}
