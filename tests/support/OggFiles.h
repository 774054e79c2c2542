// Real Ogg Vorbis files for tests, made on the spot with libvorbisenc, and an independent decode
// of a file with plain ov_read to compare what the player delivers against (BuiltInTracks.h
// decodes the built-in ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A new folder in the temporary folder, removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string path(const std::string& name) const { return dir + "/" + name; }

  private:
    std::string dir;
};

// `frames` frames of a chord of sines (different on each channel) at `rate`, its frequencies
// scaled by `pitch`, at the disk's default loudness (tables::loudnessLimits: the musicdisk plays
// it as decoded); appended as a new link of a chained stream when `append` is set.
void writeTone(const std::string& path, long rate, int channels, long frames, bool append = false,
               double pitch = 1.0);
// `frames` frames of a rising sweep (200 Hz to 2 kHz, a little apart on each channel): no stretch
// of it repeats, so a piece of its decode shows where in the track it came from.
void writeSweep(const std::string& path, long rate, int channels, long frames);
// The whole file decoded with ov_read into 16-bit little-endian bytes; empty if it does not open.
std::string decodeAll(const std::string& path);
// The whole file decoded with ov_read_float, interleaved; empty if it does not open. Sets the
// first link's channel count and rate.
std::vector<float> decodeFloat(const std::string& path, int& channels, long& rate);
// The file's bytes cut into its Ogg pages, in order (bytes before the first page are dropped).
std::vector<std::string> oggPages(const std::string& bytes);
// A page of the stream `serial` with sequence number `sequence` that continues a packet begun on
// an earlier page and ends none: after a gap in the sequence it decodes to nothing but a hole.
std::string holePage(long serial, long sequence);
// The whole file's bytes; empty if it cannot be read.
std::string readBytes(const std::string& path);
// The file's bytes with the sample rate of its identification header (the first page) set to
// `rate`, the page's checksum made right again: a file that libvorbis opens as it says.
std::string withStatedRate(const std::string& bytes, std::uint32_t rate);
// `links` links, each the tone writeTone(path, 44100, 2, frames) writes, chained in one file.
void writeChain(const std::string& path, int links, long frames);
// How many of this process's open files are `path`.
int openCount(const std::string& path);

} // namespace testsupport
