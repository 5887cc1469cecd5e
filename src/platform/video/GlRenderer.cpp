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
    float copyArea = 0.f, texelArea = 0.f;  // window pixels drawn by copying, by the texel program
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

// Small pictures share atlas pages, so a frame of many different small pictures is drawn in
// few batches: fewer draw calls, and fewer of the state records a software rasteriser copies
// for each change of texture.
constexpr int kPageSide = 512;
constexpr int kAtlasMaxSide = 256;  // a picture's texels with their borders, across and down

struct AtlasPage {
    GLuint id = 0;  // 0: the slot is free; pages are filtered
    int penX = 0, penY = 0, rowH = 0;
    int users = 0;
};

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
    std::vector<AtlasPage> pages;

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
    if (!R.alive || gen != R.gen) return;
    if (page >= 0 && static_cast<std::size_t>(page) < R.pages.size()) {
        AtlasPage& pg = R.pages[static_cast<std::size_t>(page)];
        // The page's texels are never handed out again; the page goes with its last picture.
        if (pg.id != 0 && --pg.users <= 0) {
            R.doomed.push_back(pg.id);
            pg = AtlasPage{};
        }
    } else if (id != 0) {
        R.doomed.push_back(id);
    }
    if (mipId != 0) R.doomed.push_back(mipId);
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
    for (AtlasPage& pg : R.pages)
        if (pg.id != 0) glDeleteTextures(1, &pg.id);
    R.pages.clear();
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

namespace {

bool integral(float f) { return std::floor(f) == f; }

// A batch takes a quad of the same texture and state. Copies (blending off) and the texel
// program only pay off over many pixels, while every new batch costs a draw call and a state
// change: a quad whose fast way covers few pixels joins a batch drawn the general way (alpha
// blending at full alpha and the blending program give the same pixels), and a batch drawn the
// fast way over few pixels so far becomes a general one to take a quad that needs that.
constexpr float kFewPixels = 4096.f;

bool joins(Cmd& c, const Cmd& q) {
    if (c.kind != CmdKind::Draw || c.tex != q.tex || c.levelZero != q.levelZero || c.vw != q.vw || c.vh != q.vh ||
        !std::equal(q.sc, q.sc + 4, c.sc))
        return false;
    int blend = c.blend;
    if (c.blend != q.blend) {
        const bool copyAndAlpha = (c.blend == kOpaqueCopy && q.blend == Blend::Alpha) ||
                                  (c.blend == Blend::Alpha && q.blend == kOpaqueCopy);
        if (!copyAndAlpha || c.copyArea + q.copyArea > kFewPixels) return false;
        blend = Blend::Alpha;
    }
    bool texel = c.texel;
    if (c.texel != q.texel) {
        if (c.texelArea + q.texelArea > kFewPixels) return false;
        texel = false;
    }
    c.blend = blend;
    c.texel = texel;
    c.copyArea = blend == kOpaqueCopy ? c.copyArea + q.copyArea : 0.f;
    c.texelArea = texel ? c.texelArea + q.texelArea : 0.f;
    c.rects = c.rects && q.rects;
    ++c.quads;
    return true;
}

}  // namespace

void submitQuad(unsigned tex, const Vtx v[4], bool opaqueTexture, bool levelZero, bool texelForPixel) {
    if (!R.alive) return;
    const Params& p = params();
    Cmd q;
    q.kind = CmdKind::Draw;
    q.tex = tex;
    currentScissor(q.sc);
    q.vw = p.vw;
    q.vh = p.vh;
    q.levelZero = levelZero;
    ++R.building.quads;
    q.blend = p.blend == Blend::Alpha && opaqueTexture && (v[0].rgba >> 24) == 255u ? kOpaqueCopy : p.blend;
    q.rects = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
    // Texel for pixel also needs the corners on whole window pixels, where every path reads
    // each texel at its centre.
    const WindowState& win = window();
    const float kx = p.vw > 0.f ? static_cast<float>(win.w) / p.vw : 1.f;
    const float ky = p.vh > 0.f ? static_cast<float>(win.h) / p.vh : 1.f;
    q.texel = texelForPixel && q.rects && v[0].rgba == 0xFFFFFFFFu && q.blend != Blend::Solid &&
              q.blend != Blend::Mask && integral(v[0].x * kx) && integral(v[0].y * ky) && integral(v[2].x * kx) &&
              integral(v[2].y * ky);
    const float area = std::fabs((v[2].x - v[0].x) * kx * (v[2].y - v[0].y) * ky);
    q.copyArea = q.blend == kOpaqueCopy ? area : 0.f;
    q.texelArea = q.texel ? area : 0.f;
    if (R.cmds.empty() || !joins(R.cmds.back(), q)) {
        q.firstQuad = static_cast<std::uint32_t>(R.verts.size() / 4);
        q.quads = 1;
        R.cmds.push_back(q);
        if (tex != R.lastTexInFrame) {
            ++R.building.textureChanges;
            R.lastTexInFrame = tex;
        }
    }
    R.verts.insert(R.verts.end(), v, v + 4);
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

namespace {

// A place of w x h texels on an atlas page.
bool atlasPlace(int w, int h, int& page, int& x, int& y) {
    if (w > kPageSide || h > kPageSide) return false;
    for (std::size_t i = 0; i < R.pages.size(); ++i) {
        AtlasPage& pg = R.pages[i];
        if (pg.id == 0) continue;
        if (pg.penX + w > kPageSide) {
            pg.penX = 0;
            pg.penY += pg.rowH;
            pg.rowH = 0;
        }
        if (pg.penY + h > kPageSide) continue;
        page = static_cast<int>(i);
        x = pg.penX;
        y = pg.penY;
        pg.penX += w;
        pg.rowH = std::max(pg.rowH, h);
        ++pg.users;
        return true;
    }
    std::size_t slot = 0;
    while (slot < R.pages.size() && R.pages[slot].id != 0) ++slot;
    if (slot == R.pages.size()) R.pages.emplace_back();
    AtlasPage& pg = R.pages[slot];
    pg.id = makeTexture(kPageSide, kPageSide, nullptr, true, false);
    pg.penX = w;
    pg.penY = 0;
    pg.rowH = h;
    pg.users = 1;
    page = static_cast<int>(slot);
    x = y = 0;
    return true;
}

// How a picture's cells lie on its texels: a grid with a one-texel border round each cell
// copied from its own edge, so filtering never reaches into a neighbour, or (unbordered) the
// single cell as it is.
struct CellGrid {
    int b = 0, cw = 0, ch = 0, cols = 1, W = 0, H = 0;
};

CellGrid cellGrid(const Picture& p, bool bordered, int maxW) {
    CellGrid g;
    const int n = static_cast<int>(p.cells.size());
    g.b = bordered ? 1 : 0;
    g.cw = p.cellW + 2 * g.b;
    g.ch = p.cellH + 2 * g.b;
    g.cols = n == 1 ? 1 : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    g.cols = std::min(g.cols, std::max(1, maxW / g.cw));
    g.W = g.cols * g.cw;
    g.H = (n + g.cols - 1) / g.cols * g.ch;
    return g;
}

// Texel rows [y0, y1) of the grid (texels between cells stay 0; they are never sampled).
void gridRows(const Picture& p, const CellGrid& g, int y0, int y1, std::vector<std::uint32_t>& out) {
    out.assign(static_cast<std::size_t>(g.W) * static_cast<std::size_t>(y1 - y0), 0);
    const int n = static_cast<int>(p.cells.size());
    for (int y = y0; y < y1; ++y) {
        const int row = y / g.ch;
        const int sy = std::clamp(y - row * g.ch - g.b, 0, p.cellH - 1);
        std::uint32_t* dst = &out[static_cast<std::size_t>(y - y0) * g.W];
        for (int col = 0; col < g.cols; ++col) {
            const int i = row * g.cols + col;
            if (i >= n) break;
            const Pixmap& c = p.cells[static_cast<std::size_t>(i)];
            std::uint32_t* d = dst + col * g.cw;
            for (int x = 0; x < g.cw; ++x) d[x] = texel(c.at(std::clamp(x - g.b, 0, p.cellW - 1), sy));
        }
    }
}

// Uploads the grid at (x, y) of the bound texture a band of rows at a time, so a large picture
// never needs a second full copy of its pixels.
void uploadGrid(const Picture& p, const CellGrid& g, int x, int y) {
    constexpr int kBand = 32;
    std::vector<std::uint32_t> band;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int y0 = 0; y0 < g.H; y0 += kBand) {
        const int y1 = std::min(g.H, y0 + kBand);
        gridRows(p, g, y0, y1, band);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + y0, g.W, y1 - y0, GL_BGRA, GL_UNSIGNED_BYTE, band.data());
    }
}

bool cellsOpaque(const Picture& p) {
    return std::all_of(p.cells.begin(), p.cells.end(), [](const Pixmap& c) { return allOpaque(c); });
}

void cellUvs(const Picture& p, const CellGrid& g, int offX, int offY, int W, int H, std::vector<float>& uv) {
    const std::size_t n = p.cells.size();
    uv.assign(n * 4, 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        const int x = offX + static_cast<int>(i) % g.cols * g.cw + g.b;
        const int y = offY + static_cast<int>(i) / g.cols * g.ch + g.b;
        uv[i * 4] = static_cast<float>(x) / static_cast<float>(W);
        uv[i * 4 + 1] = static_cast<float>(y) / static_cast<float>(H);
        uv[i * 4 + 2] = static_cast<float>(x + p.cellW) / static_cast<float>(W);
        uv[i * 4 + 3] = static_cast<float>(y + p.cellH) / static_cast<float>(H);
    }
}

// A texture of the picture's own, with its smaller levels when mipmapped.
bool ownTexture(Picture& p, unsigned& id, std::vector<float>& uv) {
    const bool linear = (p.flags & ImgFlag::Filtered) != 0;
    const bool mip = (p.flags & ImgFlag::Mipmapped) != 0;
    const CellGrid g = cellGrid(p, p.cells.size() > 1, R.maxTex);
    if (g.W > R.maxTex || g.H > R.maxTex) return false;
    id = makeTexture(g.W, g.H, nullptr, linear, false);
    uploadGrid(p, g, 0, 0);
    if (mip) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    cellUvs(p, g, 0, 0, g.W, g.H, uv);
    return true;
}

// Decodes the picture's pixels again if they were let go; false when that fails.
bool havePixels(Picture& p) {
    for (int i = 0; i < static_cast<int>(p.cells.size()); ++i)
        if (!cellPixels(p, i, false)) return false;
    return true;
}

}  // namespace

bool ensurePictureTexture(Picture& p) {
    if (!R.alive || p.cells.empty() || p.cellW <= 0 || p.cellH <= 0) return false;
    TextureSlot& t = p.tex;
    if (t.gen == R.gen) return t.id != 0;
    t.id = 0;
    t.gen = R.gen;
    t.failed = false;
    t.opaque = false;
    t.page = -1;
    t.mipId = 0;
    t.mipUv.clear();
    // Pixels let go after an earlier upload (a new context) are decoded again for this one.
    if (!havePixels(p)) {
        t.failed = true;
        return false;
    }
    t.opaque = cellsOpaque(p);
    const CellGrid g = cellGrid(p, true, kAtlasMaxSide);
    int page = -1, x = 0, y = 0;
    // Unfiltered pictures keep their own textures: drawn between whole pixels, which texel a
    // pixel shows is decided by the last bit of its texture coordinate, and that must not move.
    const bool filtered = (p.flags & ImgFlag::Filtered) != 0;
    if (filtered && g.W <= kAtlasMaxSide && g.H <= kAtlasMaxSide && atlasPlace(g.W, g.H, page, x, y)) {
        glBindTexture(GL_TEXTURE_2D, R.pages[static_cast<std::size_t>(page)].id);
        uploadGrid(p, g, x, y);
        t.id = R.pages[static_cast<std::size_t>(page)].id;
        t.page = page;
        cellUvs(p, g, x, y, kPageSide, kPageSide, t.uv);
    } else if (!ownTexture(p, t.id, t.uv)) {
        t.failed = true;
        return false;
    }
    releasePixels(p);
    return true;
}

bool pictureCellTexture(Picture& p, int cell, bool minified, unsigned& tex, const float*& uv, bool& levelZero) {
    TextureSlot& t = p.tex;
    const bool mip = (p.flags & ImgFlag::Mipmapped) != 0;
    levelZero = false;
    if (mip && minified && t.page >= 0) {
        // Smaller levels are only on a texture of the picture's own.
        if (t.mipId == 0) {
            if (!havePixels(p) || !ownTexture(p, t.mipId, t.mipUv)) {
                t.mipId = 0;
                return false;
            }
            releasePixels(p);
        }
        tex = t.mipId;
        uv = &t.mipUv[static_cast<std::size_t>(cell) * 4];
        return true;
    }
    tex = t.id;
    uv = &t.uv[static_cast<std::size_t>(cell) * 4];
    levelZero = mip && !minified && t.page < 0;
    return tex != 0;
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
