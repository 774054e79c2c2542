// The system wave device in the browser: Web Audio, fed from the PCM queue (audio/PcmQueue.h).
//
// One AudioContext at the stream's rate, and a ScriptProcessorNode of `webAudio.periodFrames`
// that asks for sound on the page's own thread (an AudioWorklet would need shared memory, which
// plain static hosts do not allow); each request copies frames from the queue, so each buffer
// goes back done when it has really been handed to the browser, and the audio driver refills
// it from the page's loop. When the frames are held up (a hidden tab) the request runs one turn
// of the loop first (platform/MainLoop.h). The context starts suspended and sounds from the
// page's first click or key on (browsers allow sound only after a gesture): until then nothing
// is taken and the track waits at its first sample. Pause and restart fade as on the desktop;
// a reset plays the rest of its fade before the next stream. A gain node carries the stream's
// volume. In the page's test mode (?test) every sample the node hands to the graph is also kept
// in `glasswingWeb.tap`, read back from the node's output buffer, interleaved, as 16-bit values,
// for the browser tests to compare with the reference decode.
// Thread rule: the page's one thread.
#include "audio/PcmQueue.h"
#include "platform/WaveDevice.h"

#include <emscripten.h>
#include <functional>
#include <string>
#include <vector>

// The script inside EM_JS is JavaScript, which clang-format would break.
// clang-format off
namespace platform {
namespace {

struct WebAudioSettings {
    int periodFrames; // 2048: about 46 ms at 44.1 kHz, one of the driver's buffers a request
};
constexpr WebAudioSettings webAudio{2048};


EM_JS(int, openWebAudio, (int rate, int channels, int periodFrames), {
    const web = globalThis.glasswingWeb;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    if (!web.audio || web.audio.sampleRate != rate) {
        if (web.audio) web.audio.close();
        try {
            web.audio = new Context({sampleRate: rate});
        } catch (e) {
            console.error('Glasswing: no Web Audio at ' + rate + ' Hz: ' + e);
            web.audio = null;
            return 0;
        }
        web.gain = web.audio.createGain();
        web.gain.gain.value = web.volume;
        web.gain.connect(web.audio.destination);
        if (!web.started) web.audio.suspend();
    }
    if (web.node) web.node.disconnect();
    const node = web.audio.createScriptProcessor(periodFrames, 0, channels);
    const bytes = periodFrames * channels * 2;
    const buffer = _malloc(bytes);
    node.onaudioprocess = (event) => {
        _glasswingWebPump();
        _glasswingWebPull(buffer, periodFrames);
        const samples = HEAP16.subarray(buffer >> 1, (buffer >> 1) + periodFrames * channels);
        const out = event.outputBuffer;
        for (let c = 0; c < channels; ++c) {
            const data = out.getChannelData(c);
            for (let i = 0; i < periodFrames; ++i) data[i] = samples[i * channels + c] / 32768;
        }
        if (web.tap)
            for (let i = 0; i < periodFrames; ++i)
                for (let c = 0; c < channels; ++c) web.tap.push(Math.round(out.getChannelData(c)[i] * 32768));
    };
    node.connect(web.gain);
    web.node = node;
    return 1;
});

EM_JS(void, closeWebAudio, (), {
    const web = globalThis.glasswingWeb;
    if (web.node) web.node.disconnect();
    web.node = null;
});

EM_JS(void, setWebAudioVolume, (double volume), {
    const web = globalThis.glasswingWeb;
    web.volume = volume;
    if (web.gain) web.gain.gain.value = volume;
});

class WebWaveDevice final : public WaveDevice {
  public:
    bool open(const WaveFormat& format) override {
        if (!openWebAudio(static_cast<int>(format.samplesPerSec), format.channels, webAudio.periodFrames))
            return false;
        queue.begin(format);
        channels = format.channels;
        return true;
    }
    bool write(WaveHeader& header) override {
        header.flags &= ~waveHeaderDone;
        queue.push(header);
        return true;
    }
    bool reset() override {
        std::vector<std::int16_t> rest = queue.reset();
        tail.insert(tail.end(), rest.begin(), rest.end());
        return true;
    }
    bool pause() override {
        queue.fadeOut();
        return true;
    }
    bool restart() override {
        queue.fadeIn();
        return true;
    }
    bool close() override {
        closeWebAudio();
        return true;
    }
    std::uint32_t framesPlayed() override { return queue.played(); }

    // Fills `frames` frames: what is left of an earlier stream's fade, then the queue, then silence.
    void pull(std::int16_t* samples, int frames) {
        const int values = frames * channels;
        int done = 0;
        const int fromTail = std::min<int>(values, static_cast<int>(tail.size()));
        std::copy(tail.begin(), tail.begin() + fromTail, samples);
        tail.erase(tail.begin(), tail.begin() + fromTail);
        done = fromTail;
        const int bytes = queue.take(reinterpret_cast<std::uint8_t*>(samples + done), (values - done) * 2);
        done += bytes / 2;
        std::fill(samples + done, samples + values, std::int16_t{0});
    }

  private:
    PcmQueue queue;
    std::vector<std::int16_t> tail;
    int channels = 2;
};

WebWaveDevice& webDevice() {
    static WebWaveDevice* device = new WebWaveDevice; // never destroyed, as on the desktop
    return *device;
}

double volume = 1;
std::function<void(double)> volumeWatcher;

} // namespace

void prepareSystemAudio() {}

WaveDevice& systemWaveDevice() {
    return webDevice();
}

void finishSystemWaveDevice() {}

void nameAudioStream(const char*) {}

double streamVolume() {
    return volume;
}

void setStreamVolume(double newVolume) {
    volume = newVolume < 0 ? 0 : newVolume > 1 ? 1 : newVolume;
    setWebAudioVolume(volume);
    if (volumeWatcher) volumeWatcher(volume);
}

void watchStreamVolume(std::function<void(double)> changed) {
    volumeWatcher = std::move(changed);
}

} // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void glasswingWebPull(std::int16_t* samples, int frames) {
    platform::webDevice().pull(samples, frames);
}
