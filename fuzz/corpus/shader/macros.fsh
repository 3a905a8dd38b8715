#ifdef GL_ES
precision mediump float;
#endif
#define PI 3.14159
#define SQ(x) ((x) * (x))
#define AREA(r) (PI * SQ(r))
varying vec4 v;
void main() { gl_FragColor = v * AREA(0.5); }
