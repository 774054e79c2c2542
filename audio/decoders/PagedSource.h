// An Ogg stream's file (Vorbis, Opus) read with a bound on the scan for its next page: the bytes
// read since the last read that held the start of a page ("OggS"). Past tables::trackScanLimits
// the stream holds no Ogg data (zeros appended, say), and the read fails instead of letting the
// library scan on through gigabytes (a minute and a half of a core for 4 GiB); every later read
// fails too.
// Thread rule: the decoder's, as the source it reads. Header only.
#pragma once

#include "audio/decoders/DecoderSource.h"
#include "tables/DecoderTable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace audio {

class PagedSource {
  public:
    explicit PagedSource(DecoderSource& file) : file(file) {}

    // Bytes read into `into`; 0 once too many have come without a page (pageless() then says so).
    std::size_t read(void* into, std::size_t bytes) {
        const std::size_t got = pageless() ? 0 : file.read(into, bytes);
        // A pattern split over two reads is missed; the next page, within 64 KiB, is not.
        const bool page =
            std::string_view(static_cast<const char*>(into), got).find("OggS") != std::string_view::npos;
        sincePage = page ? 0 : sincePage + static_cast<long>(got);
        if (sincePage > tables::trackScanLimits.bytesWithoutPage) tooFar = true;
        return pageless() ? 0 : got;
    }
    bool pageless() const { return tooFar; }
    static std::string pagelessReason() {
        return "more than " + std::to_string(tables::trackScanLimits.bytesWithoutPage >> 20) +
               " MiB without Ogg data";
    }

    DecoderSource& file;

  private:
    long sincePage = 0;
    bool tooFar = false;
};

} // namespace audio
