// Resources embedded into the binary at build time: the skin pictures and the icon, found by
// their numeric id. The bytes are the files of resources/ as they are.
#pragma once

#include <cstddef>

namespace platform {

struct EmbeddedResource {
    int id;
    const unsigned char* bytes;
    std::size_t size;
};

// The table, ended by an entry with id 0 (generated from resources/).
extern const EmbeddedResource embeddedResources[];

// The resource with this id, or null.
const EmbeddedResource* findResource(int id);

} // namespace platform
