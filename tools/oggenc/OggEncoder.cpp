/*
 * Encodes interleaved float samples to Vorbis and writes the result as Ogg pages. The constructor
 * sets up the encoder and emits the three header packets; after that each write() hands samples to
 * libvorbis and drain() moves finished packets into the Ogg stream and its pages to the file. A
 * null file marks an encoder that never opened or has finished, and write() and finish() then
 * return at once.
 */
#include "tools/oggenc/OggEncoder.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

OggEncoder::OggEncoder(const std::string& path, int channelCount, long rate, float quality, int serial,
                       bool append)
    : channels(channelCount) {
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return;
    }
    // Opened only after the encoder accepts the settings, so a rejected rate or quality does not
    // truncate an existing file.
    file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file == nullptr) {
        vorbis_info_clear(&info);
        return;
    }
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "glasswing");
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, serial);

    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    // Flushing ends the header pages here, so the audio starts on a fresh page, as Vorbis in Ogg
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
}

void OggEncoder::writePage(const ogg_page& page) {
    // A short write sets the flag for good; finish() reports it.
    failed |= std::fwrite(page.header, 1, page.header_len, file) != static_cast<size_t>(page.header_len);
    failed |= std::fwrite(page.body, 1, page.body_len, file) != static_cast<size_t>(page.body_len);
}

OggEncoder::~OggEncoder() {
    finish();
}

void OggEncoder::write(const float* interleaved, long frames) {
    if (file == nullptr) return;
    // The analysis buffer takes at most a few thousand frames at a time without growing much.
    constexpr long chunk = 4096;
    // 10000 frames go in as 4096, 4096 and 1808.
    for (long done = 0; done < frames; done += chunk) {
        long n = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain(false);
    }
}

void OggEncoder::drain(bool flushPages) {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            ogg_page page;
            while ((flushPages ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0)
                writePage(page);
        }
    }
}

bool OggEncoder::finish() {
    if (file == nullptr) return false;
    // Zero samples mark the end of the stream, so this must precede the last drain for the final
    // packet to carry the end flag.
    vorbis_analysis_wrote(&dsp, 0);
    drain(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    failed |= std::fclose(file) != 0;
    file = nullptr;
    return !failed;
}
