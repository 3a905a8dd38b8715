// The interpolated vertex colour, premultiplied like everything the renderer blends.
precision mediump float;
varying vec4 colorVarying;

void main() {
    gl_FragColor = colorVarying;
}
