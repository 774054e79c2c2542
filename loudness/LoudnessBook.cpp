/*
 * Finds or measures the loudness of a disk's tracks and answers with the gain to play them at.
 * Setting a disk queues its tracks for one background worker, which first looks each up by content
 * key, then measures those not found, and settles the album's figures once every track is final.
 * `mutex` guards the queues and results, `cacheMutex` the cache, and the two are never held
 * together. Slow work runs with `mutex` released, so each job carries the `generation` it began
 * under and its result is dropped if the disk has changed since.
 */
#include "loudness/LoudnessBook.h"

#include "loudness/ContentKey.h"
#include "loudness/TrackMeasure.h"
#include "platform/MainLoop.h"
#include "platform/Report.h"
#include "platform/ThreadPriority.h"
#include "tables/LoudnessTable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace loudness {
namespace {

const tables::LoudnessCacheLimits& limits = tables::loudnessCacheLimits;

} // namespace

LoudnessBook::LoudnessBook(std::string cacheFolder, bool measureAhead)
    : measureAhead(measureAhead && platform::threadsAvailable()), cache(std::move(cacheFolder)),
      targetLufs(tables::loudnessLimits.defaultTargetLufs) {
    cache.load();
}

LoudnessBook::~LoudnessBook() {
    {
        // Set under the lock so that the worker cannot miss it between testing its wait condition
        // and falling asleep. `cancel` then cuts short a hash or measurement under way, which
        // keeps the join brief.
        std::lock_guard lock(mutex);
        quitting = true;
    }
    cancel = true;
    changed.notify_all();
    if (worker.joinable()) worker.join();
}

void LoudnessBook::setDisk(const disk::Disk& disk) {
    std::vector<FiledFigures> figures;
    std::string reason;
    // The shipped file is read before the lock is taken, so callers asking for a gain do not wait
    // on the file system.
    const std::string shippedPath = (disk.folder / limits.shippedFileName).string();
    if (!readFiguresFile(shippedPath, figures, reason))
        platform::report("AUDIO", "the disk's loudness figures %s are ignored: %s", shippedPath.c_str(),
                         reason.c_str());
    std::lock_guard lock(mutex);
    // Makes any job still running for the previous disk discard its result when it finishes.
    ++generation;
    mode = disk.loudness;
    targetLufs = disk.targetLufs;
    diskTracks.clear();
    for (const disk::Track& track : disk.tracks) diskTracks.push_back(track.path.string());
    shipped.clear();
    for (const FiledFigures& entry : figures) shipped[entry.key] = entry.figures;
    tracks.clear();
    album.reset();
    albumDone = false;
    lookUps.clear();
    measurements.clear();
    if (!measureAhead || mode == disk::LoudnessMode::Off) return;
    lookUps.assign(diskTracks.begin(), diskTracks.end());
    // The worker is started by the first disk that needs it and then serves later disks too.
    if (!worker.joinable()) worker = std::thread(&LoudnessBook::run, this);
    changed.notify_all();
}

// The caller holds `mutex`. An empty result means no gain can be given, either not yet or because
// the track failed. In album mode a track needs figures of its own before it gets the shared gain.
std::optional<double> LoudnessBook::gainDbLocked(const std::string& path) {
    if (mode == disk::LoudnessMode::Off) return 0.0;
    auto known = tracks.find(path);
    if (known == tracks.end() || !known->second.figures) return std::nullopt;
    if (mode == disk::LoudnessMode::Track) return gainDb(*known->second.figures, targetLufs);
    if (album) return gainDb(*album, targetLufs);
    return std::nullopt;
}

std::optional<float> LoudnessBook::gainFor(const std::string& path) {
    std::unique_lock lock(mutex);
    if (std::optional<double> db = gainDbLocked(path)) return gainFactor(*db);
    if (auto known = tracks.find(path); known != tracks.end()) {
        if (!known->second.final && !known->second.key.empty()) { // not found: measured next
            // Erasing first keeps one entry per path. If the worker is measuring this track
            // already, the new entry is skipped later as final.
            std::erase(measurements, path);
            measurements.push_front(path);
        }
        return std::nullopt;
    }
    if (!measureAhead) {
        // No thread to measure on: the figures shipped or cached, looked up here, or none.
        const std::uint64_t now = generation;
        // resolve and resolveAlbum lock `mutex` themselves. The gain is read afresh afterwards,
        // because another disk may have been set meanwhile.
        lock.unlock();
        resolve(path, now, false);
        resolveAlbum(now, false);
        lock.lock();
        std::optional<double> db = gainDbLocked(path);
        return db ? std::optional<float>(gainFactor(*db)) : std::nullopt;
    }
    std::erase(lookUps, path); // asked: looked up next, before the tracks ahead
    lookUps.push_front(path);
    changed.notify_all();
    return std::nullopt;
}

// Looks a track up on the caller's own thread, limited to small files because the whole file is
// hashed here. If nothing is found, the key is still kept, so the worker need not hash the file
// again.
void LoudnessBook::lookUpNow(const std::string& path) {
    std::uint64_t now = 0;
    {
        std::lock_guard lock(mutex);
        if (mode == disk::LoudnessMode::Off || tracks.count(path) != 0) return;
        now = generation;
    }
    std::error_code error;
    if (std::filesystem::file_size(path, error) > limits.lookedUpAtOnceBytes || error) return;
    resolve(path, now, false);
}

// The disk's shipped figures first, then the cache's. Shipped figures are cached too, so the cache
// knows every track it was asked for (a release made again from a released disk ships them all).
std::optional<Figures> LoudnessBook::lookUp(const std::string& key) {
    std::optional<Figures> figures;
    {
        std::lock_guard lock(mutex);
        if (auto found = shipped.find(key); found != shipped.end()) figures = found->second;
    }
    // Taken only after `mutex` is released: remember may write a file, and gain requests should
    // not wait for that.
    std::lock_guard lock(cacheMutex);
    const Figures* cached = cache.find(key);
    if (figures && cached == nullptr) cache.remember(key, *figures);
    if (!figures && cached != nullptr) figures = *cached;
    return figures;
}

// The caller holds `mutex`. Final means that no further attempt will be made, whether figures were
// found or not.
bool LoudnessBook::isFinal(const std::string& path) {
    auto known = tracks.find(path);
    return known != tracks.end() && known->second.final;
}

// Finds the track's figures by its content, else (when allowed) measures them and files them.
// Without a thread to measure on, what a look-up finds is all there will be.
void LoudnessBook::resolve(const std::string& path, std::uint64_t asOf, bool mayMeasure) {
    Track result;
    {
        std::lock_guard lock(mutex);
        // A track looked up earlier has its key already, so the measuring pass skips the hash.
        if (auto known = tracks.find(path); known != tracks.end()) result.key = known->second.key;
    }
    if (result.key.empty()) result.key = contentKey(path, limits.maxKeyedBytes, &cancel, result.failure);
    // Looked up again even on the measuring pass, as a copy with the same content may have been
    // measured in between.
    if (!result.key.empty()) result.figures = lookUp(result.key);
    if (!result.key.empty() && !result.figures && mayMeasure) {
        if (std::unique_ptr<Meter> meter = meterTrack(path, &cancel, result.failure)) {
            result.figures = Figures{meter->integratedLufs(), meter->truePeakDb()};
            std::lock_guard lock(cacheMutex);
            cache.remember(result.key, *result.figures);
        }
    }
    // Only one case stays open: a readable track without figures, on a look-up pass, with a worker
    // to measure it later. An unreadable file is final at once, with its failure kept.
    result.final = result.figures || result.key.empty() || mayMeasure || !measureAhead;
    // A cancelled hash or measurement looks like a failed one, so nothing is recorded.
    if (cancel) return;
    std::lock_guard lock(mutex);
    // Figures for a disk since replaced are dropped here, but those measured are already in the
    // cache under their content key.
    if (asOf == generation) tracks[path] = std::move(result);
}

// The disk as one programme: its key from its tracks' keys, its figures found or measured anew
// (each track's meter again, so their blocks are gated together), its peak the loudest one.
void LoudnessBook::resolveAlbum(std::uint64_t asOf, bool mayMeasure) {
    std::vector<std::string> paths, keys;
    double loudestPeak = -HUGE_VAL;
    {
        std::lock_guard lock(mutex);
        if (asOf != generation || mode != disk::LoudnessMode::Album || albumDone) return;
        for (const std::string& path : diskTracks) {
            auto known = tracks.find(path);
            if (known == tracks.end() || !known->second.final) return; // not all known yet
            // A track that failed is left out of the key as well as the figures, so the key names
            // just the tracks that count.
            if (!known->second.figures) continue;
            paths.push_back(path);
            keys.push_back(known->second.key);
            loudestPeak = std::max(loudestPeak, known->second.figures->truePeakDb);
        }
    }
    const std::string key = albumKey(keys);
    std::optional<Figures> figures = lookUp(key);
    if (!figures && mayMeasure) {
        std::vector<std::unique_ptr<Meter>> meters;
        std::vector<const Meter*> fed;
        std::string reason;
        for (const std::string& path : paths)
            if (auto meter = meterTrack(path, &cancel, reason)) {
                // `fed` borrows the meter that `meters` owns; moving the unique_ptr leaves the
                // meter itself where it is.
                fed.push_back(meter.get());
                meters.push_back(std::move(meter));
            }
        if (cancel) return;
        figures = Figures{Meter::albumLoudness(fed), loudestPeak};
        std::lock_guard lock(cacheMutex);
        cache.remember(key, *figures);
    }
    std::lock_guard lock(mutex);
    // A look-up that found nothing leaves the album open when a worker can still measure it.
    // Without one it is marked done with no figures, so it is not tried again.
    if (asOf != generation || (!figures && !mayMeasure && measureAhead)) return;
    album = figures;
    albumDone = true;
}

// Looks every track up first, then measures what was not found, then the disk as a whole.
void LoudnessBook::run() {
    platform::lowerBackgroundThread();
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return quitting || !lookUps.empty() || !measurements.empty(); });
        if (quitting) return;
        const bool measuring = lookUps.empty();
        std::deque<std::string>& from = measuring ? measurements : lookUps;
        // A copy, since the queue may change or be cleared once the lock is released.
        const std::string path = from.front();
        from.pop_front();
        if (isFinal(path)) continue;
        const std::uint64_t now = generation;
        // The path is in neither queue now, so this flag is what tells waitUntilIdle that work
        // goes on.
        busy = true;
        lock.unlock();
        resolve(path, now, measuring);
        lock.lock();
        // Queues a track that was not found for measuring, unless the disk has changed or gainFor
        // has already put it there.
        if (!measuring && now == generation && !isFinal(path) &&
            std::find(measurements.begin(), measurements.end(), path) == measurements.end())
            measurements.push_back(path);
        // Measuring an album reads its tracks once more, so it waits until both queues are empty;
        // before that the album is only looked up.
        const bool nothingElse = lookUps.empty() && measurements.empty();
        lock.unlock();
        resolveAlbum(now, nothingElse);
        lock.lock();
        busy = false;
        changed.notify_all();
    }
}

// Does all the work on the calling thread, without the queues, so the results are ready for
// reportFor and albumFigures on return.
void LoudnessBook::measureAll() {
    std::vector<std::string> paths;
    std::uint64_t now = 0;
    {
        std::lock_guard lock(mutex);
        paths = diskTracks;
        now = generation;
    }
    for (const std::string& path : paths) resolve(path, now, true);
    resolveAlbum(now, true);
}

LoudnessBook::Report LoudnessBook::reportFor(const std::string& path) {
    std::lock_guard lock(mutex);
    Report report;
    if (auto known = tracks.find(path); known != tracks.end()) {
        report.figures = known->second.figures;
        report.failure = known->second.failure;
    }
    // A gain of 0 also stands for one not known; the figures and the failure tell the cases apart.
    report.gainDb = gainDbLocked(path).value_or(0.0);
    return report;
}

std::optional<Figures> LoudnessBook::albumFigures() {
    std::lock_guard lock(mutex);
    return album;
}

void LoudnessBook::waitUntilIdle() {
    std::unique_lock lock(mutex);
    // Shutting down ends the wait too, even with work left in the queues.
    changed.wait(lock, [this] { return quitting || (lookUps.empty() && measurements.empty() && !busy); });
}

} // namespace loudness
