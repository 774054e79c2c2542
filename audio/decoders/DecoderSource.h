// The file a decoder reads, shared by the back ends' read callbacks: a standard I/O file that
// fails every read once the open is called off (so even a long scan ends within one read), with
// 64-bit seeks. The source owns the file; the libraries are given no close callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace audio {

class DecoderSource {
  public:
    DecoderSource(std::FILE* file, const std::atomic<bool>* cancel) : file(file), cancel(cancel) {}
    ~DecoderSource() { std::fclose(file); }
    DecoderSource(const DecoderSource&) = delete;
    DecoderSource& operator=(const DecoderSource&) = delete;

    // Bytes read into `into`, 0 at the end, on an error or once called off.
    std::size_t read(void* into, std::size_t bytes);
    bool seek(std::int64_t offset, int whence);
    std::int64_t tell();
    std::int64_t size();
    // Whether the last read stopped at the file's end, with no seek since. Kept here, not taken
    // from feof: Windows' C library (as Wine has it) keeps the end-of-file mark across a seek, and
    // libFLAC asks before every read.
    bool atEnd() const { return endReached; }
    bool failed() { return std::ferror(file) != 0; }
    bool calledOff() const { return cancel != nullptr && *cancel; }

  private:
    std::FILE* file;
    const std::atomic<bool>* cancel;
    bool endReached = false;
};

} // namespace audio
