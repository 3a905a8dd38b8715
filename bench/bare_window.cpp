// The floor the program's memory is measured against: a bare SDL2 + GLES2 window of the game's
// size on the same driver, with one atlas page uploaded and drawn for a number of frames, and
// nothing of ours. bench/scripts/peak-memory runs it beside the whole game.
//
//   bare_window ATLAS.png [FRAMES]
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Maps clip space to texture space with v turned over: y = 1 gives v = 0, so the image's first row
// lands at the top of the window.
const char* kVertex = R"(
attribute vec2 aPos;
varying vec2 vUV;
void main() {
    vUV = vec2(aPos.x * 0.5 + 0.5, 0.5 - aPos.y * 0.5);
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUV;
void main() { gl_FragColor = texture2D(uTexture, vUV); }
)";

GLuint shader(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

// Returns the exit code, so `main` can report and leave in one statement. A usage error exits with
// 2 instead.
int fail(const char* what) {
    std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_window ATLAS.png [FRAMES]\n");
        return 2;
    }
    // Text that isn't a number makes `atoi` return 0: the page is still uploaded, but no frame is
    // drawn.
    const int frames = argc > 2 ? std::atoi(argv[2]) : 120;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start video");
    // The attributes must be set before the window is created, as SDL chooses its pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL);
    if (window == nullptr) return fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return fail("cannot create a GLES2 context");

    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (loaded == nullptr) return fail(argv[1]);
    // On a little-endian machine this format lies in memory as R, G, B, A bytes, the layout
    // GL_RGBA with GL_UNSIGNED_BYTE reads below.
    SDL_Surface* page = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (page == nullptr) return fail("cannot convert the page");
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL copies the pixels during the call, so the surface can be freed right after.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page->w, page->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, page->pixels);
    SDL_FreeSurface(page);

    const GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kFragment));
    // A bound location takes effect only at the next link, so this precedes glLinkProgram; slot 0
    // is the one the vertex pointer uses.
    glBindAttribLocation(program, 0, "aPos");
    glLinkProgram(program);
    // `uTexture` is never set: a uniform starts at 0 after linking, which is the texture unit the
    // page is bound to.
    glUseProgram(program);
    // No vertex buffer is bound, so GL reads this array from client memory at each draw; it must
    // outlive the loop. The order suits a fan: corners 0, 1, 2 and then 0, 2, 3.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glEnableVertexAttribArray(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < frames; ++i) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        SDL_GL_SwapWindow(window);
    }
    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
