// What Emscripten's fixed-function GL emulation lacks for the renderer, mended at the GL calls:
// object-linear texture generation with the default planes (s = x, t = y of each vertex) as a
// texture coordinate array taken from the vertex array itself, GL_COLOR_MATERIAL (the current
// colour as the material's ambient and diffuse colour, as the desktop's default mode has it:
// the emulation lights with its own material alone), quad strips as the triangle
// strips of the same vertices, the current colour read back, GL_CLAMP as clamping to the edge, the desktop's texture formats
// (GL_ALPHA8, component counts 3 and 4) as the unsized formats WebGL 1 takes, alpha textures as
// white with that alpha (which modulate as on the desktop), and glGetDoublev.
// Everything else the page needs of the browser is written beside the C++ that uses it (EM_JS).
mergeInto(LibraryManager.library, {
  $glasswingGl__deps: ['$GLEmulation', '$GLImmediate', 'glEnable', 'glDisable', 'glVertexPointer',
                       'glTexCoordPointer', 'glEnableClientState', 'glDisableClientState',
                       'glDrawArrays', 'glTexImage2D', 'glTexParameteri', 'glGetFloatv', 'malloc', 'free'],
  $glasswingGl__postset: 'glasswingGl.install();',
  $glasswingGl: {
    generate: 0, // bit 0: GL_TEXTURE_GEN_S, bit 1: GL_TEXTURE_GEN_T
    colourMaterial: false, // GL_COLOR_MATERIAL
    vertices: null, // the last glVertexPointer: size, type, stride, pointer
    install: function() {
      var enable = _glEnable, disable = _glDisable, vertexPointer = _glVertexPointer;
      var drawArrays = _glDrawArrays, texImage2D = _glTexImage2D;
      var genS = 0x0C60, genT = 0x0C61, colourMaterial = 0x0B57, texCoordArray = 0x8078, float = 0x1406;
      _glEnable = _emscripten_glEnable = function(cap) {
        if (cap == genS || cap == genT) glasswingGl.generate |= cap == genS ? 1 : 2;
        else if (cap == colourMaterial) glasswingGl.colourMaterial = true;
        else enable(cap);
      };
      _glDisable = _emscripten_glDisable = function(cap) {
        if (cap == genS || cap == genT) glasswingGl.generate &= cap == genS ? ~1 : ~2;
        else if (cap == colourMaterial) glasswingGl.colourMaterial = false;
        else disable(cap);
      };
      _glVertexPointer = _emscripten_glVertexPointer = function(size, type, stride, pointer) {
        glasswingGl.vertices = {size: size, type: type, stride: stride, pointer: pointer};
        vertexPointer(size, type, stride, pointer);
      };
      _glDrawArrays = _emscripten_glDrawArrays = function(mode, first, count) {
        if (mode == 0x0008) mode = 0x0005; // a quad strip is the triangle strip of its vertices
        if (glasswingGl.colourMaterial) {
          GLEmulation.materialAmbient.set(GLImmediate.clientColor);
          GLEmulation.materialDiffuse.set(GLImmediate.clientColor);
        }
        var v = glasswingGl.vertices;
        if (glasswingGl.generate != 3 || !v || v.type != float) { drawArrays(mode, first, count); return; }
        _glTexCoordPointer(2, float, v.stride ? v.stride : v.size * 4, v.pointer);
        _glEnableClientState(texCoordArray);
        drawArrays(mode, first, count);
        _glDisableClientState(texCoordArray);
      };
      var getFloatv = _glGetFloatv;
      _glGetFloatv = _emscripten_glGetFloatv = function(pname, params) {
        if (pname != 0x0B00) { getFloatv(pname, params); return; } // GL_CURRENT_COLOR: the emulation's
        for (var i = 0; i < 4; ++i) HEAPF32[(params >> 2) + i] = GLImmediate.clientColor[i];
      };
      var texParameteri = _glTexParameteri;
      _glTexParameteri = _emscripten_glTexParameteri = function(target, pname, param) {
        texParameteri(target, pname, param == 0x2900 ? 0x812F : param); // GL_CLAMP: to the edge
      };
      _glTexImage2D = _emscripten_glTexImage2D = function(target, level, internalFormat, width, height,
                                                          border, format, type, pixels) {
        if (format == 0x1906 && type == 0x1401 && pixels) { // GL_ALPHA bytes
          // WebGL samples an alpha texture as black, which the emulation's modulate then applies
          // to the colour; on the desktop it leaves the colour as it is: full luminance does so.
          var count = width * height, both = _malloc(count * 2);
          for (var i = 0; i < count; ++i) HEAPU8[both + 2 * i] = 255, HEAPU8[both + 2 * i + 1] = HEAPU8[pixels + i];
          texImage2D(target, level, 0x190A, width, height, border, 0x190A, type, both);
          _free(both);
          return;
        }
        texImage2D(target, level, format, width, height, border, format, type, pixels);
      };
    },
  },
  // The matrices as doubles (gluProject's arguments), from the emulation's own.
  glGetDoublev__deps: ['glGetFloatv', 'malloc', 'free'],
  glGetDoublev: function(pname, params) {
    var floats = _malloc(64);
    _glGetFloatv(pname, floats);
    var count = pname == 0x0BA6 || pname == 0x0BA7 ? 16 : 4; // the matrices, else four values
    for (var i = 0; i < count; ++i) HEAPF64[(params >> 3) + i] = HEAPF32[(floats >> 2) + i];
    _free(floats);
  },
  // The emulation sets itself up for each context that the browser library makes; the page makes
  // its own with emscripten_webgl_create_context, and calls this once it is current.
  glasswingStartGlEmulation__deps: ['$GLImmediate', '$Browser'],
  glasswingStartGlEmulation: function() {
    Module.useWebGL = true;
    Browser.moduleContextCreatedCallbacks.forEach(function(callback) { callback(); });
  },
  glTexGeni__deps: ['$glasswingGl'],
  glTexGeni: function(coord, pname, mode) {},
});
