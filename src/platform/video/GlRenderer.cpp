// The OpenGL 3.3 core renderer: quads batched per texture and state in a dynamic vertex buffer,
// commands run at flip (or when pixels are read back).
//
// Software rasterisers have fast paths for axis-aligned textured rectangles, but only for
// textures stored as B, G, R, A bytes and sampled from one level: textures are uploaded that
// way, and mipmapped pictures drawn without minification are sampled through a sampler that
// reads level 0 only (the same texels a mipmapped lookup reads there).
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/video/Video.h"

namespace plat::video {

namespace {

enum class CmdKind { Draw, Clear };

struct Cmd {
    CmdKind kind = CmdKind::Draw;
    unsigned tex = 0;
    int blend = Blend::Alpha;
    int sc[4] = {0, 0, 0, 0};  // scissor in GL pixels (x, y from the bottom, w, h)
    float vw = 1.f, vh = 1.f;
    std::uint32_t firstQuad = 0, quads = 0;
    float clear[3] = {0, 0, 0};
    bool levelZero = false;
    bool texel = false;  // drawn with the plain texel program
    bool rects = true;   // every quad is an axis-aligned rectangle
};

// One program per way of writing, so no fragment runs a branch: blending (alpha, light, shade
// and opaque copies), the same for untinted quads drawn texel for pixel, solid, and solid with
// a cut-out mask.
enum Program { kBlendProg, kTexelProg, kSolidProg, kMaskProg, kPrograms };

// Alpha blending of a fully opaque texel at full alpha is a plain copy: such quads are drawn
// with blending off, which the rasteriser does without reading the screen back.
constexpr int kOpaqueCopy = 0;

// Mesa's software rasteriser draws a screen tile on its fast path only while everything in the
// tile is an axis-aligned rectangle: one rotated quad sends the whole tile to the general path.
// There the queued commands are handed over (glFlush) where a run of rotated quads begins or
// ends, so the rectangles around them keep the fast path; a frame is split a few times at most.
constexpr int kMaxSplits = 8;

struct Renderer {
    bool alive = false;
    unsigned gen = 0;
    GLuint prog[kPrograms] = {0, 0, 0, 0};
    GLint locView[kPrograms] = {-1, -1, -1, -1};
    GLuint vao = 0, vbo = 0, ibo = 0, white = 0;
    GLuint levelZeroSampler = 0;
    std::size_t iboQuads = 0;
    std::size_t vboBytes = 0;
    GLint maxTex = 4096;
    bool splitRuns = false;  // the renderer is the software rasteriser

    std::vector<Vtx> verts;
    std::vector<Cmd> cmds;
    std::vector<GLuint> doomed;  // textures to delete after the queued commands ran

    // Batch key cache.
    std::uint32_t keyParams = 0, keyWindow = 0;
    int keyScissor[4] = {0, 0, 0, 0};

    FrameStats building, last;
    unsigned lastTexInFrame = 0;
};

// Never destroyed: pictures held by globals of other files may release their textures during
// static destruction, after this file's objects would otherwise be gone.
Renderer& R = *new Renderer;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aCol;
uniform vec2 uView;
uniform bool uPremultiply;
out vec2 vUv;
out vec4 vCol;
void main() {
    vUv = aUv;
    vCol = uPremultiply ? vec4(aCol.rgb * aCol.a, aCol.a) : aCol;
    gl_Position = vec4(aPos.x * 2.0 / uView.x - 1.0, 1.0 - aPos.y * 2.0 / uView.y, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour; the blending program gets the colour premultiplied by
// the vertex shader. Solid draws opaque, mask draws opaque where the picture is at least half
// covered.
//
// Mesa's software rasteriser runs shaders it recognises as simple on a fixed-point path of its
// own. For a texel read scaled by a colour that path (in Mesa 22) writes wrong colours from the
// second frame on, and its filtering of scaled quads differs from the general path's by a few
// levels. So the blending program keeps a step that path does not take (the max, which changes
// nothing as both factors are never negative), and only quads drawn texel for pixel, untinted,
// use the plain texel program, which that path draws exactly as the general one does.
const char* kFragmentBlend = R"(#version 330 core
in vec2 vUv;
in vec4 vCol;
uniform sampler2D uTex;
out vec4 oCol;
void main() {
    oCol = max(texture(uTex, vUv) * vCol, vec4(0.0));
}
)";

const char* kFragmentTexel = R"(#version 330 core
in vec2 vUv;
in vec4 vCol;
uniform sampler2D uTex;
out vec4 oCol;
void main() {
    oCol = texture(uTex, vUv);
}
)";

const char* kFragmentSolid = R"(#version 330 core
in vec2 vUv;
in vec4 vCol;
uniform sampler2D uTex;
out vec4 oCol;
void main() {
    vec4 t = texture(uTex, vUv);
#ifdef MASK
    if (t.a < 0.5) discard;
#endif
    vec3 straight = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    oCol = vec4(straight * vCol.rgb, 1.0);
}
)";

// `define` goes right after the version line of `src`.
GLuint compile(GLenum type, const char* src, const char* define = "") {
    GLuint s = glCreateShader(type);
    const char* nl = std::strchr(src, '\n');
    const std::string text = nl ? std::string(src, nl + 1) + define + (nl + 1) : std::string(src);
    const char* str = text.c_str();
    glShaderSource(s, 1, &str, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void currentScissor(int out[4]) {
    const Params& p = params();
    const WindowState& w = window();
    if (R.keyParams == paramsVersion() && R.keyWindow == w.version) {
        std::copy(R.keyScissor, R.keyScissor + 4, out);
        return;
    }
    const double sx = p.vw > 0 ? w.w / static_cast<double>(p.vw) : 1.0;
    const double sy = p.vh > 0 ? w.h / static_cast<double>(p.vh) : 1.0;
    long x0 = std::lround(p.vpX * sx), x1 = std::lround((static_cast<double>(p.vpX) + p.vpW) * sx);
    long y0 = std::lround(p.vpY * sy), y1 = std::lround((static_cast<double>(p.vpY) + p.vpH) * sy);
    x0 = std::clamp<long>(x0, 0, w.w);
    x1 = std::clamp<long>(x1, x0, w.w);
    y0 = std::clamp<long>(y0, 0, w.h);
    y1 = std::clamp<long>(y1, y0, w.h);
    R.keyScissor[0] = static_cast<int>(x0);
    R.keyScissor[1] = static_cast<int>(w.h - y1);
    R.keyScissor[2] = static_cast<int>(x1 - x0);
    R.keyScissor[3] = static_cast<int>(y1 - y0);
    R.keyParams = paramsVersion();
    R.keyWindow = w.version;
    std::copy(R.keyScissor, R.keyScissor + 4, out);
}

Program programFor(int code, bool texel) {
    if (code == Blend::Solid) return kSolidProg;
    if (code == Blend::Mask) return kMaskProg;
    return texel ? kTexelProg : kBlendProg;
}

void setBlendState(int code) {
    switch (code) {
        case kOpaqueCopy:
        case Blend::Solid:
        case Blend::Mask:
            glDisable(GL_BLEND);
            break;
        case Blend::Light:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case Blend::Shade:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        default:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
    }
}

void ensureIndices(std::size_t quads) {
    if (quads <= R.iboQuads) return;
    std::size_t n = std::max<std::size_t>(quads, std::max<std::size_t>(R.iboQuads * 2, 4096));
    std::vector<std::uint32_t> idx(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        const auto b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b + 2;
        o[4] = b + 3;
        o[5] = b;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, R.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    R.iboQuads = n;
}

// An R, G, B, A pixel as the texel the renderer uploads: premultiplied, in B, G, R, A order.
std::uint32_t texel(std::uint32_t px) {
    const std::uint32_t a = px >> 24;
    if (a == 0) return 0;
    std::uint32_t r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
    if (a != 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
    }
    return b | (g << 8) | (r << 16) | (a << 24);
}

bool allOpaque(const Pixmap& pm) {
    return std::all_of(pm.rgba.begin(), pm.rgba.end(), [](std::uint32_t px) { return (px >> 24) == 255u; });
}

void deleteDoomed() {
    if (!R.doomed.empty()) {
        glDeleteTextures(static_cast<GLsizei>(R.doomed.size()), R.doomed.data());
        R.doomed.clear();
    }
}

GLuint makeTexture(int w, int h, const std::uint32_t* data, bool linear, bool mip) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The unsized format lets the driver keep the bytes as given (B, G, R, A).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear || mip ? GL_LINEAR : GL_NEAREST);
    if (mip) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    return t;
}

}  // namespace

TextureSlot::~TextureSlot() {
    // Deleted only after the commands that may still use it have run.
    if (id != 0 && R.alive && gen == R.gen) R.doomed.push_back(id);
}

bool rendererAlive() { return R.alive; }
unsigned contextGeneration() { return R.gen; }
unsigned whiteTexture() { return R.white; }

GLuint link(const char* vsSrc, const char* fsSrc, const char* define) {
    GLuint vs = compile(GL_VERTEX_SHADER, vsSrc);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fsSrc, define);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(prog);
        return 0;
    }
    return prog;
}

void deletePrograms() {
    for (GLuint& p : R.prog) {
        if (p) glDeleteProgram(p);
        p = 0;
    }
}

bool rendererInit() {
    if (R.alive) return true;
    R.prog[kBlendProg] = link(kVertex, kFragmentBlend, "");
    R.prog[kTexelProg] = link(kVertex, kFragmentTexel, "");
    R.prog[kSolidProg] = link(kVertex, kFragmentSolid, "");
    R.prog[kMaskProg] = link(kVertex, kFragmentSolid, "#define MASK\n");
    for (int i = 0; i < kPrograms; ++i) {
        if (!R.prog[i]) {
            deletePrograms();
            return false;
        }
        R.locView[i] = glGetUniformLocation(R.prog[i], "uView");
        glUseProgram(R.prog[i]);
        glUniform1i(glGetUniformLocation(R.prog[i], "uTex"), 0);
        glUniform1i(glGetUniformLocation(R.prog[i], "uPremultiply"), i == kBlendProg || i == kTexelProg ? 1 : 0);
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &R.maxTex);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    R.splitRuns = renderer && std::strstr(renderer, "llvmpipe") != nullptr;

    glGenVertexArrays(1, &R.vao);
    glBindVertexArray(R.vao);
    glGenBuffers(1, &R.vbo);
    glGenBuffers(1, &R.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, R.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, R.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vtx), reinterpret_cast<void*>(offsetof(Vtx, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vtx),
                          reinterpret_cast<void*>(offsetof(Vtx, rgba)));
    R.iboQuads = 0;
    R.vboBytes = 0;
    ensureIndices(4096);

    const std::uint32_t whitePx = 0xFFFFFFFFu;
    R.white = makeTexture(1, 1, &whitePx, false, false);
    glGenSamplers(1, &R.levelZeroSampler);
    glSamplerParameteri(R.levelZeroSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(R.levelZeroSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(R.levelZeroSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(R.levelZeroSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    ++R.gen;
    R.alive = true;
    R.keyParams = 0;
    R.keyWindow = 0;
    R.building = FrameStats{};
    R.last = FrameStats{};
    return true;
}

void rendererShutdown() {
    if (!R.alive) return;
    R.verts.clear();
    R.cmds.clear();
    deleteDoomed();
    glDeleteTextures(1, &R.white);
    glDeleteSamplers(1, &R.levelZeroSampler);
    R.levelZeroSampler = 0;
    glDeleteBuffers(1, &R.vbo);
    glDeleteBuffers(1, &R.ibo);
    glDeleteVertexArrays(1, &R.vao);
    deletePrograms();
    R.white = R.vbo = R.ibo = R.vao = 0;
    R.iboQuads = 0;
    R.alive = false;
    // Textures of this context die with it; pictures re-upload in the next one.
    ++R.gen;
}

bool integral(float f) { return std::floor(f) == f; }

void submitQuad(unsigned tex, const Vtx v[4], bool opaqueTexture, bool levelZero, bool texelForPixel) {
    if (!R.alive) return;
    const Params& p = params();
    int sc[4];
    currentScissor(sc);
    ++R.building.quads;
    const int blend = p.blend == Blend::Alpha && opaqueTexture && (v[0].rgba >> 24) == 255u ? kOpaqueCopy : p.blend;
    const bool rect = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
    // Texel for pixel also needs the corners on whole window pixels, where every path reads
    // each texel at its centre.
    const WindowState& win = window();
    const float kx = p.vw > 0.f ? static_cast<float>(win.w) / p.vw : 1.f;
    const float ky = p.vh > 0.f ? static_cast<float>(win.h) / p.vh : 1.f;
    const bool texel = texelForPixel && rect && v[0].rgba == 0xFFFFFFFFu && blend != Blend::Solid &&
                       blend != Blend::Mask && integral(v[0].x * kx) && integral(v[0].y * ky) &&
                       integral(v[2].x * kx) && integral(v[2].y * ky);
    if (!R.cmds.empty()) {
        Cmd& c = R.cmds.back();
        if (c.kind == CmdKind::Draw && c.tex == tex && c.blend == blend && c.levelZero == levelZero &&
            c.texel == texel && c.vw == p.vw && c.vh == p.vh && std::equal(sc, sc + 4, c.sc)) {
            ++c.quads;
            c.rects = c.rects && rect;
            R.verts.insert(R.verts.end(), v, v + 4);
            return;
        }
    }
    Cmd c;
    c.kind = CmdKind::Draw;
    c.tex = tex;
    c.blend = blend;
    c.levelZero = levelZero;
    c.texel = texel;
    c.rects = rect;
    std::copy(sc, sc + 4, c.sc);
    c.vw = p.vw;
    c.vh = p.vh;
    c.firstQuad = static_cast<std::uint32_t>(R.verts.size() / 4);
    c.quads = 1;
    R.cmds.push_back(c);
    R.verts.insert(R.verts.end(), v, v + 4);
    if (tex != R.lastTexInFrame) {
        ++R.building.textureChanges;
        R.lastTexInFrame = tex;
    }
}

void rendererClear() {
    if (!R.alive) return;
    const Params& p = params();
    Cmd c;
    c.kind = CmdKind::Clear;
    currentScissor(c.sc);
    c.clear[0] = static_cast<float>(p.clsR) / 255.f;
    c.clear[1] = static_cast<float>(p.clsG) / 255.f;
    c.clear[2] = static_cast<float>(p.clsB) / 255.f;
    R.cmds.push_back(c);
}

void rendererFlush() {
    if (!R.alive) return;
    if (R.cmds.empty()) {
        deleteDoomed();
        return;
    }
    const WindowState& w = window();
    glViewport(0, 0, w.w, w.h);
    glBindVertexArray(R.vao);
    glBindBuffer(GL_ARRAY_BUFFER, R.vbo);
    const std::size_t bytes = R.verts.size() * sizeof(Vtx);
    if (bytes > 0) {
        // Orphan the old storage so the driver need not wait for the previous frame.
        R.vboBytes = std::max(R.vboBytes, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(R.vboBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), R.verts.data());
        ensureIndices(R.verts.size() / 4);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, R.ibo);
    int curBlend = -1;
    int curProg = -1;
    bool curTexel = false;
    unsigned curTex = ~0u;
    bool curLevelZero = false;
    float curVw = -1, curVh = -1;
    int runRects = -1;
    int splits = 0;
    for (const Cmd& c : R.cmds) {
        if (R.splitRuns && c.kind == CmdKind::Draw) {
            const int rects = c.rects ? 1 : 0;
            if (runRects >= 0 && runRects != rects && splits < kMaxSplits) {
                glFlush();
                ++splits;
            }
            runRects = rects;
        }
        glScissor(c.sc[0], c.sc[1], c.sc[2], c.sc[3]);
        if (c.kind == CmdKind::Clear) {
            glClearColor(c.clear[0], c.clear[1], c.clear[2], 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (c.sc[2] <= 0 || c.sc[3] <= 0) continue;
        if (c.blend != curBlend || c.texel != curTexel) {
            if (c.blend != curBlend) setBlendState(c.blend);
            curBlend = c.blend;
            curTexel = c.texel;
            const int prog = programFor(c.blend, c.texel);
            if (prog != curProg) {
                glUseProgram(R.prog[prog]);
                curProg = prog;
                curVw = curVh = -1;  // each program has its own uniforms
            }
        }
        if (c.tex != curTex) {
            glBindTexture(GL_TEXTURE_2D, c.tex);
            curTex = c.tex;
        }
        if (c.levelZero != curLevelZero) {
            glBindSampler(0, c.levelZero ? R.levelZeroSampler : 0);
            curLevelZero = c.levelZero;
        }
        if (c.vw != curVw || c.vh != curVh) {
            glUniform2f(R.locView[curProg], c.vw, c.vh);
            curVw = c.vw;
            curVh = c.vh;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++R.building.drawCalls;
    }
    if (curLevelZero) glBindSampler(0, 0);
    R.cmds.clear();
    R.verts.clear();
    deleteDoomed();
}

void rendererEndFrame() {
    R.last = R.building;
    R.building = FrameStats{};
    R.lastTexInFrame = 0;
}

FrameStats rendererLastStats() { return R.last; }

bool ensurePictureTexture(Picture& p) {
    if (!R.alive || p.cells.empty() || p.cellW <= 0 || p.cellH <= 0) return false;
    TextureSlot& t = p.tex;
    if (t.gen == R.gen) return t.id != 0;
    t.id = 0;
    t.gen = R.gen;
    t.failed = false;
    t.opaque = false;
    const bool linear = (p.flags & ImgFlag::Filtered) != 0;
    const bool mip = (p.flags & ImgFlag::Mipmapped) != 0;
    const int n = static_cast<int>(p.cells.size());
    // Pixels let go after an earlier upload (a new context) are decoded again for this one.
    for (int i = 0; i < n; ++i)
        if (!cellPixels(p, i, false)) {
            t.failed = true;
            return false;
        }
    t.uv.assign(static_cast<std::size_t>(n) * 4, 0.f);
    if (n == 1) {
        if (p.cellW > R.maxTex || p.cellH > R.maxTex) {
            t.failed = true;
            return false;
        }
        std::vector<std::uint32_t> px(p.cells[0].rgba.size());
        std::transform(p.cells[0].rgba.begin(), p.cells[0].rgba.end(), px.begin(), texel);
        t.opaque = allOpaque(p.cells[0]);
        t.id = makeTexture(p.cellW, p.cellH, px.data(), linear, mip);
        t.uv = {0.f, 0.f, 1.f, 1.f};
        releasePixels(p);
        return true;
    }
    // Cells on a grid, each with a one-texel border copied from its own edge, so filtering
    // never reaches into a neighbour.
    const int cw = p.cellW + 2, ch = p.cellH + 2;
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    cols = std::min(cols, std::max(1, R.maxTex / cw));
    const int rows = (n + cols - 1) / cols;
    const int W = cols * cw, H = rows * ch;
    if (W > R.maxTex || H > R.maxTex) {
        t.failed = true;
        return false;
    }
    std::vector<std::uint32_t> px(static_cast<std::size_t>(W) * H, 0);
    // The texels between cells are never sampled: each cell's border repeats its own edge.
    t.opaque = true;
    for (int i = 0; i < n; ++i) {
        const Pixmap& c = p.cells[static_cast<std::size_t>(i)];
        t.opaque = t.opaque && allOpaque(c);
        const int ox = (i % cols) * cw, oy = (i / cols) * ch;
        for (int y = -1; y <= p.cellH; ++y) {
            const int sy = std::clamp(y, 0, p.cellH - 1);
            for (int x = -1; x <= p.cellW; ++x) {
                const int sx = std::clamp(x, 0, p.cellW - 1);
                px[static_cast<std::size_t>(oy + 1 + y) * W + (ox + 1 + x)] = texel(c.at(sx, sy));
            }
        }
        float* uv = &t.uv[static_cast<std::size_t>(i) * 4];
        uv[0] = static_cast<float>(ox + 1) / static_cast<float>(W);
        uv[1] = static_cast<float>(oy + 1) / static_cast<float>(H);
        uv[2] = static_cast<float>(ox + 1 + p.cellW) / static_cast<float>(W);
        uv[3] = static_cast<float>(oy + 1 + p.cellH) / static_cast<float>(H);
    }
    t.id = makeTexture(W, H, px.data(), linear, mip);
    releasePixels(p);
    return true;
}

bool ensurePageTexture(TextureSlot& t, const CoveragePage& page, bool smooth, bool& dirty) {
    if (!R.alive) return false;
    if (t.gen != R.gen || t.id == 0) {
        t.gen = R.gen;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.w, page.h, 0, GL_RED, GL_UNSIGNED_BYTE, page.cover.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
        dirty = false;
        return true;
    }
    if (dirty) {
        // Glyphs only ever get added, so commands queued earlier in the frame stay right.
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.w, page.h, GL_RED, GL_UNSIGNED_BYTE, page.cover.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        dirty = false;
    }
    return true;
}

Pixmap readPixels(int x, int y, int w, int h, int winW, int winH) {
    Pixmap pm;
    if (w <= 0 || h <= 0) return pm;
    pm.w = w;
    pm.h = h;
    pm.rgba.assign(static_cast<std::size_t>(w) * h, 0xFF000000u);
    if (!R.alive) return pm;
    rendererFlush();
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, winW), y1 = std::min(y + h, winH);
    if (x1 <= x0 || y1 <= y0) return pm;
    const int rw = x1 - x0, rh = y1 - y0;
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(rw) * rh);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(x0, winH - y1, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    for (int row = 0; row < rh; ++row) {
        // GL rows run bottom-up.
        const std::uint32_t* src = &buf[static_cast<std::size_t>(rh - 1 - row) * rw];
        std::uint32_t* dst = &pm.rgba[static_cast<std::size_t>(y0 - y + row) * w + (x0 - x)];
        for (int i = 0; i < rw; ++i) dst[i] = src[i] | 0xFF000000u;
    }
    return pm;
}

}  // namespace plat::video
