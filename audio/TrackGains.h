// Where the player learns the level each track plays at: the factor on its samples that brings it
// to the disk's loudness (1 plays it as decoded). The musicdisk's loudness book answers from its
// measurements; a player with no book plays every track as decoded.
// Thread rule: asked on the switcher's thread and on the refill thread, so an answer must not
// block (a book that is still measuring a file says so and is asked again later).
#pragma once

#include <optional>
#include <string>

namespace audio {

class TrackGains {
  public:
    virtual ~TrackGains() = default;
    // The factor for the track file at `path`, or nothing while it is not known yet.
    virtual std::optional<float> gainFor(const std::string& path) = 0;
};

} // namespace audio
