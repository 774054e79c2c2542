// The figures measured so far, kept between runs: a text file of one line a file, its content
// key (ContentKey.h), integrated loudness and true peak, under the cache folder
// ($XDG_CACHE_HOME/glasswing/loudness). A released disk ships the same lines beside its
// disk.toml (tables::loudnessCacheLimits.shippedFileName), read as they are.
//
// The cache holds at most tables::loudnessCacheLimits.maxEntries figures, the newest; each new
// one rewrites the file in one step (a temporary file renamed over it), so a reader never meets a
// half-written cache. A damaged or foreign file is ignored with one line on stderr and replaced
// at the next measurement. Nothing is written anywhere but the cache folder.
// Thread rule: one thread at a time per cache (the loudness book holds it under its lock).
#pragma once

#include "loudness/GainRule.h"

#include <string>
#include <string_view>
#include <vector>

namespace loudness {

struct FiledFigures {
    std::string key;
    Figures figures;
};

// The file's lines as text, and back. False with the reason on a line that is not one of ours.
std::string formatFigures(const std::vector<FiledFigures>& entries);
bool parseFigures(std::string_view text, std::vector<FiledFigures>& entries, std::string& reason);
// Reads a figures file: true when read, or when it does not exist (`entries` empty); false with
// the reason when it cannot be read or is damaged.
bool readFiguresFile(const std::string& path, std::vector<FiledFigures>& entries, std::string& reason);

class FiguresCache {
  public:
    // `folder` empty: the environment names no cache folder, and figures live for the run only.
    explicit FiguresCache(std::string folder);

    // Reads the cache file; a damaged one is said once on stderr and left out.
    void load();
    const Figures* find(const std::string& key) const;
    // Files the figures and rewrites the cache; a failure to write is said once on stderr.
    void remember(const std::string& key, const Figures& figures);
    // The cache file's path; empty without a folder.
    std::string filePath() const;

  private:
    std::string folder;
    std::vector<FiledFigures> entries; // oldest first
    bool writeFailed = false;
};

} // namespace loudness
