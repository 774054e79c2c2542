// Writes float PCM into an Ogg Vorbis file through libvorbisenc, at a VBR quality.
//
// Used by the track generator and by tests that need real Ogg files of their own making (any
// rate, any channel count; appending a second stream to a file makes a chained stream). The same
// input and serial number give the same bytes every time.
#pragma once

#include <cstdio>
#include <ogg/ogg.h>
#include <string>
#include <vorbis/codec.h>

class OggEncoder {
  public:
    // `append` adds a new logical stream after what the file holds: a chained file.
    OggEncoder(const std::string& path, int channels, long rate, float quality, int serial,
               bool append = false);
    ~OggEncoder();
    OggEncoder(const OggEncoder&) = delete;
    OggEncoder& operator=(const OggEncoder&) = delete;

    bool ok() const { return file != nullptr; }
    // `interleaved` holds `frames` frames of `channels` samples in -1..1.
    void write(const float* interleaved, long frames);
    // Ends the stream and closes the file; false if anything could not be written.
    bool finish();

  private:
    void drain(bool flushPages);
    void writePage(const ogg_page& page);

    std::FILE* file = nullptr;
    int channels = 0;
    bool failed = false;
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
};
