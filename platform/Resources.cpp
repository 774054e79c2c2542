/*
 * Scans the embedded table linearly; the first match wins.
 */
#include "platform/Resources.h"

namespace platform {

const EmbeddedResource* findResource(int id) {
    // Stops before comparing id 0, so findResource(0) gives null.
    for (const EmbeddedResource* r = embeddedResources; r->id != 0; ++r)
        if (r->id == id) return r;
    return nullptr;
}

} // namespace platform
