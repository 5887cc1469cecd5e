// PNG and JPEG decoding to RGBA pixmaps, and PNG encoding.
#include "platform/video/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace plat::video {

namespace {

// Turns PNG and JPEG bytes into 32-bit RGBA pixels and packs such pixels back into PNG.
// decodeImage goes by the leading signature and looks at the file name only when neither signature
// matches, then hands over to decodePng or decodeJpeg. Both check the header's size before they
// allocate, so the pixels of one picture take at most 128 MiB. A JPEG error leaves libjpeg by
// longjmp, so the buffers filled on that path belong to decodeJpeg, one frame up.
bool endsWithNoCase(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

bool isPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

// mgr must stay the first member: libjpeg holds only a pointer to it, and jpegFail casts that
// pointer back to the whole struct to reach jump.
struct JpegErr {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Stands in for libjpeg's default error_exit, which ends the process. It must not return, so it
// jumps to the setjmp in decodeJpegInto.
void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
    std::longjmp(e->jump, 1);
}
// Damage that libjpeg can work around is reported only through this hook, so such a file still
// decodes as a success.
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

bool decodeImage(std::string_view bytes, const std::string& nameHint, Decoded& out) {
    if (isPng(bytes)) return decodePng(bytes, out);
    if (isJpeg(bytes)) return decodeJpeg(bytes, out);
    if (endsWithNoCase(nameHint, ".png")) return decodePng(bytes, out);
    if (endsWithNoCase(nameHint, ".jpg") || endsWithNoCase(nameHint, ".jpeg")) return decodeJpeg(bytes, out);
    return false;
}

bool decodePng(std::string_view bytes, Decoded& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        png_image_free(&img);
        return false;
    }
    if (!sizeAllowed(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    // Must be read before RGBA is requested below, since that overwrites the format found in the
    // file.
    out.hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_RGBA;
    out.pm.w = static_cast<int>(img.width);
    out.pm.h = static_cast<int>(img.height);
    out.pm.rgba.assign(static_cast<std::size_t>(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, out.pm.rgba.data(), 0, nullptr)) {
        png_image_free(&img);
        // The failed read may have filled part of the buffer, so the pixmap is emptied.
        out.pm = Pixmap{};
        return false;
    }
    png_image_free(&img);
    return true;
}

namespace {

// The caller owns everything with a destructor, so a longjmp out of libjpeg leaves nothing
// half-destroyed in this frame.
bool decodeJpegInto(std::string_view bytes, Pixmap& pm, std::vector<unsigned char>& row) {
    jpeg_decompress_struct cinfo;
    JpegErr err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    // Gives 0 on the first pass and 1 when jpegFail jumps back from a libjpeg call below, so it
    // has to come before those calls.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg converts YCCK to CMYK but neither of them to RGB, so both are taken as CMYK and
    // converted in the loop. Either output layout has four bytes a pixel, which the row buffer
    // relies on.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    pm.w = static_cast<int>(cinfo.output_width);
    pm.h = static_cast<int>(cinfo.output_height);
    pm.rgba.assign(static_cast<std::size_t>(pm.w) * pm.h, 0xFF000000u);
    row.resize(static_cast<std::size_t>(pm.w) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rp = row.data();
        if (jpeg_read_scanlines(&cinfo, &rp, 1) != 1) break;
        std::uint32_t* dst = pm.rgba.data() + static_cast<std::size_t>(y) * pm.w;
        for (int x = 0; x < pm.w; ++x) {
            const unsigned char* s = &row[static_cast<std::size_t>(x) * 4];
            std::uint32_t r = s[0], g = s[1], b = s[2];
            // With stored values 200 and k = 128, red becomes 200 * 128 / 255 = 100; k = 255
            // leaves the colour unchanged.
            if (cmyk) {
                // Adobe writes CMYK inverted; k scales the rest.
                r = s[0] * s[3] / 255u;
                g = s[1] * s[3] / 255u;
                b = s[2] * s[3] / 255u;
            }
            dst[x] = r | (g << 8) | (b << 16) | 0xFF000000u;
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

// Decodes into locals and moves the result over on success only, so a failed call leaves out
// untouched.
bool decodeJpeg(std::string_view bytes, Decoded& out) {
    Pixmap pm;
    std::vector<unsigned char> row;
    if (!decodeJpegInto(bytes, pm, row)) return false;
    out.pm = std::move(pm);
    out.hasAlpha = false;
    return true;
}

bool encodePng(const Pixmap& pm, std::string& out) {
    if (pm.w <= 0 || pm.h <= 0 || pm.rgba.size() < static_cast<std::size_t>(pm.w) * pm.h) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(pm.w);
    img.height = static_cast<png_uint_32>(pm.h);
    // Opaque pixmaps are written without an alpha channel (smaller screenshots).
    bool opaque = true;
    for (std::size_t i = 0, n = static_cast<std::size_t>(pm.w) * pm.h; i < n && opaque; ++i)
        opaque = (pm.rgba[i] >> 24) == 0xFFu;
    std::vector<unsigned char> rgb;
    const void* src = pm.rgba.data();
    img.format = PNG_FORMAT_RGBA;
    if (opaque) {
        img.format = PNG_FORMAT_RGB;
        rgb.resize(static_cast<std::size_t>(pm.w) * pm.h * 3);
        for (std::size_t i = 0, n = static_cast<std::size_t>(pm.w) * pm.h; i < n; ++i) {
            // The pixel 0xFF030201 becomes the bytes 1, 2, 3.
            rgb[i * 3] = static_cast<unsigned char>(pm.rgba[i]);
            rgb[i * 3 + 1] = static_cast<unsigned char>(pm.rgba[i] >> 8);
            rgb[i * 3 + 2] = static_cast<unsigned char>(pm.rgba[i] >> 16);
        }
        src = rgb.data();
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call fills a string of
    // that length and sets size to the bytes written.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, src, 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, src, 0, nullptr)) {
        png_image_free(&img);
        out.clear();
        return false;
    }
    out.resize(size);
    png_image_free(&img);
    return true;
}

}  // namespace plat::video
