// The GLU parts that Emscripten lacks or gets wrong, as the desktop's GLU does them. The mipmap
// builder: a picture whose sides are not powers of two is first scaled to the largest powers of
// two within them (box filter), then each level halves the one above it (2 x 2 averages; a side
// of 1 stays 1). The camera: Emscripten's gluLookAt hands its arguments to its matrix library in
// the wrong order and leaves the matrix as it was (the scene then stands at the eye, out of
// sight); this one multiplies the current matrix by the view, in single precision as GLU does.
// Thread rule: the thread of the current GL context.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

int powerAtMost(int value) {
    int power = 1;
    while (power * 2 <= value) power *= 2;
    return power;
}

int componentsOf(GLenum format) {
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    default:
        return 4;
    }
}

// The box average of `from` (w x h) over each pixel of a `toW` x `toH` picture.
std::vector<std::uint8_t> scaled(const std::uint8_t* from, int w, int h, int toW, int toH, int components) {
    std::vector<std::uint8_t> to(static_cast<std::size_t>(toW) * toH * components);
    for (int y = 0; y < toH; ++y)
        for (int x = 0; x < toW; ++x) {
            int x0 = x * w / toW, x1 = (x + 1) * w / toW, y0 = y * h / toH, y1 = (y + 1) * h / toH;
            if (x1 == x0) x1 = x0 + 1;
            if (y1 == y0) y1 = y0 + 1;
            for (int c = 0; c < components; ++c) {
                unsigned sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += from[(static_cast<std::size_t>(sy) * w + sx) * components + c];
                unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
                to[(static_cast<std::size_t>(y) * toW + x) * components + c] =
                    static_cast<std::uint8_t>((sum + count / 2) / count);
            }
        }
    return to;
}

struct Vector {
    float x, y, z;
};

Vector normalised(Vector v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0) return v;
    return {v.x / length, v.y / length, v.z / length};
}

Vector cross(Vector a, Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

extern "C" void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
                          GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    const Vector forward = normalised({static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                                       static_cast<float>(centreZ - eyeZ)});
    const Vector side = normalised(
        cross(forward, {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)}));
    const Vector up = cross(side, forward);
    const GLfloat view[16] = {side.x, up.x, -forward.x, 0, side.y, up.y, -forward.y, 0,
                              side.z, up.z, -forward.z, 0, 0,      0,    0,          1};
    glMultMatrixf(view);
    glTranslated(-eyeX, -eyeY, -eyeZ);
}

extern "C" GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                                   GLenum format, GLenum type, const void* data) {
    if (width < 1 || height < 1 || type != GL_UNSIGNED_BYTE) return GLU_INVALID_VALUE;
    const int components = componentsOf(format);
    int w = powerAtMost(width), h = powerAtMost(height);
    std::vector<std::uint8_t> level =
        scaled(static_cast<const std::uint8_t*>(data), width, height, w, h, components);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLint index = 0;; ++index) {
        glTexImage2D(target, index, internalFormat, w, h, 0, format, type, level.data());
        if (w == 1 && h == 1) break;
        int nextW = w > 1 ? w / 2 : 1, nextH = h > 1 ? h / 2 : 1;
        level = scaled(level.data(), w, h, nextW, nextH, components);
        w = nextW, h = nextH;
    }
    return 0;
}
