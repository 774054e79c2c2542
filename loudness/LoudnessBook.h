// The musicdisk's loudness book: the gain each track plays at (audio/TrackGains.h), from the
// disk's levelling (disk.toml's loudness and target) and each file's measured figures.
//
// Figures come from the disk's shipped figures (a released disk carries them beside its
// disk.toml), then the cache (FiguresCache.h), and otherwise from a measurement. A track not yet
// known is answered with nothing at once and measured on the book's one background thread, at a
// low priority, so the first sound never waits for it; the disk's tracks are measured ahead in
// list order, a track the player asks for first. In album mode every track waits for the disk's
// own figures (its tracks gated together, the loudest true peak), measured once all its tracks
// are known. With loudness "off" every track plays at exactly 1.
// The thread first looks every track up (it hashes each file: about a millisecond for 10 MB),
// then measures those it did not find; the track that plays first can be looked up at once on
// the caller's thread (lookUpNow), so that a known track is level from its first sample.
// Where the system has no threads (the browser) nothing is measured: a track's figures are looked
// up on the caller's thread when first asked for, and a track that has none plays as decoded.
// Thread rule: setDisk, lookUpNow, measureAll, reportFor and waitUntilIdle on one thread (the user
// interface's); gainFor on any thread, never waiting for a measurement (it takes a lock held only
// for map look-ups).
#pragma once

#include "audio/TrackGains.h"
#include "disk/Disk.h"
#include "loudness/FiguresCache.h"
#include "loudness/GainRule.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace loudness {

class LoudnessBook : public audio::TrackGains {
  public:
    // `cacheFolder` empty: nothing is kept between runs. `measureAhead` false: nothing is measured
    // but what measureAll asks (the disk check).
    LoudnessBook(std::string cacheFolder, bool measureAhead);
    ~LoudnessBook() override;
    LoudnessBook(const LoudnessBook&) = delete;
    LoudnessBook& operator=(const LoudnessBook&) = delete;

    // The disk whose tracks play from now on: its levelling, its shipped figures, its tracks.
    void setDisk(const disk::Disk& disk);
    std::optional<float> gainFor(const std::string& path) override;
    // Looks the track's figures up (shipped or cached, never measured) on this thread, when the
    // file is small enough to read at once (tables::loudnessCacheLimits.lookedUpAtOnceBytes).
    void lookUpNow(const std::string& path);

    // Finds or measures every track of the disk, and the disk's own figures, on this thread.
    void measureAll();
    // What is known of a track: its figures (or why it could not be measured) and its gain.
    struct Report {
        std::optional<Figures> figures;
        std::string failure;
        double gainDb = 0.0;
    };
    Report reportFor(const std::string& path);
    // The disk's figures as one programme, once known (album mode).
    std::optional<Figures> albumFigures();
    // Waits until the background thread has nothing left to do (for tests).
    void waitUntilIdle();

  private:
    struct Track {
        std::string key;                // empty until the file was read
        std::optional<Figures> figures; // once found or measured
        bool final = false;             // nothing more will be learnt of it
        std::string failure;
    };

    void run();
    bool isFinal(const std::string& path);
    void resolve(const std::string& path, std::uint64_t generation, bool mayMeasure);
    void resolveAlbum(std::uint64_t generation, bool mayMeasure);
    std::optional<Figures> lookUp(const std::string& key);
    std::optional<double> gainDbLocked(const std::string& path);

    const bool measureAhead;
    FiguresCache cache; // under cacheMutex
    std::mutex cacheMutex;

    std::mutex mutex; // guards everything below
    std::condition_variable changed;
    disk::LoudnessMode mode = disk::LoudnessMode::Track;
    double targetLufs;
    std::vector<std::string> diskTracks;
    std::map<std::string, Figures> shipped;
    std::map<std::string, Track> tracks;
    std::optional<Figures> album;
    bool albumDone = false;
    std::deque<std::string> lookUps, measurements; // paths, in the order they are taken
    std::uint64_t generation = 0;
    bool busy = false;
    bool quitting = false;
    std::thread worker;
    std::atomic<bool> cancel{false};
};

} // namespace loudness
