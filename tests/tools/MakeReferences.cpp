// make_references: renders the reference images of the scene and the window from the production
// code and writes them as PNG files into a folder (tests/reference/ in the source tree):
//
//   tests/make_references FOLDER
//
// Look at every image it writes before committing it.
#include "tests/support/Png.h"
#include "tests/support/ReferenceImages.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_references FOLDER\n");
        return 2;
    }
    for (const std::string& name : testsupport::referenceNames()) {
        testsupport::Image image = testsupport::renderReference(name);
        std::string path = std::string(argv[1]) + "/" + name + ".png";
        if (!testsupport::savePng(path, image.rgb, image.width, image.height)) {
            std::fprintf(stderr, "make_references: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
