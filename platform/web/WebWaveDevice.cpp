// The system wave device in the browser: Web Audio, fed from the PCM queue (pcm/PcmQueue.h).
//
// One AudioContext at the stream's rate, and in it one AudioWorklet node (glasswing-sound.js)
// that plays on the browser's audio thread what the page's loop posts to it: blocks of
// `webAudio.blockFrames` frames taken from the queue, kept `webAudio.leadFrames` ahead of what
// it has played, so that a slow frame of the page does not starve it (the page has no threads:
// shared memory needs a cross-origin isolation that plain static hosts do not give, so the
// blocks are posted, their buffers transferred). Blocks are taken from the queue when the
// driver writes a buffer and whenever the node reports its progress; that report also runs one
// turn of the loop when the frames are held up (a hidden tab, platform/MainLoop.h), so the
// decoding that feeds the queue goes on. The context starts suspended and sounds from the
// page's first click or key on (browsers allow sound only after a gesture): until then nothing
// is taken and the track waits at its first sample. Pause and restart fade in the queue as on
// the desktop; a reset plays the rest of its fade before the next stream, which the same node
// plays on (a stream at another rate needs a context of its own: the old one closes with what it
// had queued, at most the lead). A gain node carries the stream's volume. In the page's test
// mode (?test) every value the node outputs is kept in `glasswingWeb.tap` (interleaved, 16-bit)
// and the times it ran out of blocks while sound was due in `glasswingWeb.underruns`, for the
// browser tests. Thread rule: the page's one thread.
#include "pcm/PcmQueue.h"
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
    int blockFrames;  // 1024: about 23 ms at 44.1 kHz, one posted block
    int leadFrames;   // 8192: about 186 ms at 44.1 kHz posted ahead of what has played
    int reportFrames; // 1024: the node reports its progress about 43 times a second
};
constexpr WebAudioSettings webAudio{1024, 8192, 1024};

EM_JS(int, openWebAudio, (int rate, int channels, int blockFrames, int leadFrames, int reportFrames), {
    const web = globalThis.glasswingWeb;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    if (!web.audio || web.audio.sampleRate != rate) {
        if (web.audio) web.audio.close();
        web.sound = null;
        try {
            web.audio = new Context({sampleRate: rate});
        } catch (e) {
            console.error('Glasswing: no Web Audio at ' + rate + ' Hz: ' + e);
            web.audio = null;
            return 0;
        }
        if (!web.audio.audioWorklet) {
            const why = 'no sound: browsers give a page sound only from https or from this machine';
            console.error('Glasswing: ' + why);
            if (web.overlay) web.overlay.textContent = why, web.overlay.hidden = false;
            web.overlay = null; // said for good: a gesture does not take it away
            web.audio = null;
            return 0;
        }
        const context = web.audio;
        web.gain = context.createGain();
        web.gain.gain.value = web.volume;
        web.gain.connect(context.destination);
        if (!web.started) context.suspend();
        web.underruns = 0;
        web.sound = {node: null, posted: 0, played: 0, held: false, buffer: _malloc(blockFrames * 4)};
        const sound = web.sound;
        context.onstatechange = () => web.feed();
        context.audioWorklet.addModule('glasswing-sound.js').then(() => {
            if (web.audio !== context) return;
            const node = new AudioWorkletNode(context, 'glasswing-sound', {
                numberOfInputs: 0, outputChannelCount: [2],
                processorOptions: {reportFrames: reportFrames, test: !!web.tap}});
            node.port.onmessage = (event) => {
                sound.played = event.data.played;
                if (web.tap) {
                    web.underruns = event.data.underruns;
                    for (const value of event.data.tap) web.tap.push(value);
                }
                _glasswingWebPump();
                web.feed();
            };
            node.connect(web.gain);
            sound.node = node;
            web.feed();
        }, (e) => console.error('Glasswing: the sound worklet glasswing-sound.js did not load: ' + e));
    }
    web.sound.channels = channels; // one or two: the block buffer holds two
    // Posts blocks from the queue until the node has `leadFrames` ahead, or says that none come.
    web.feed = () => {
        const sound = web.sound;
        if (!web.audio || !sound || !sound.node || web.audio.state !== 'running') return;
        while (sound.posted - sound.played < leadFrames) {
            const frames = _glasswingWebPull(sound.buffer, blockFrames);
            if (frames <= 0) {
                if (frames < 0 && !sound.held) sound.node.port.postMessage({held: true});
                sound.held = frames < 0;
                return;
            }
            sound.held = false;
            const samples = HEAP16.slice(sound.buffer >> 1, (sound.buffer >> 1) + frames * sound.channels);
            sound.node.port.postMessage({samples: samples, channels: sound.channels}, [samples.buffer]);
            sound.posted += frames;
        }
    };
    return 1;
});

EM_JS(void, feedWebAudio, (), {
    const web = globalThis.glasswingWeb;
    if (web.feed) web.feed();
});

EM_JS(void, setWebAudioVolume, (double volume), {
    const web = globalThis.glasswingWeb;
    web.volume = volume;
    if (web.gain) web.gain.gain.value = volume;
});

class WebWaveDevice final : public WaveDevice {
  public:
    bool open(const WaveFormat& format) override {
        if (!openWebAudio(static_cast<int>(format.samplesPerSec), format.channels, webAudio.blockFrames,
                          webAudio.leadFrames, webAudio.reportFrames))
            return false;
        queue.begin(format);
        channels = format.channels;
        return true;
    }
    bool write(WaveHeader& header) override {
        header.flags &= ~waveHeaderDone;
        queue.push(header);
        ended = false;
        feedWebAudio();
        return true;
    }
    bool reset() override {
        std::vector<std::int16_t> rest = queue.reset();
        tail.insert(tail.end(), rest.begin(), rest.end());
        ended = true;
        feedWebAudio();
        return true;
    }
    bool pause() override {
        queue.fadeOut();
        return true;
    }
    bool restart() override {
        queue.fadeIn();
        feedWebAudio();
        return true;
    }
    bool close() override {
        ended = true;
        return true;
    }
    std::uint32_t framesPlayed() override { return queue.played(); }

    // Fills up to `frames` frames: what is left of an earlier stream's fade, then the queue.
    // Returns how many it filled; -1 when none will come until the next write or restart (the
    // stream ended, or a pause has faded out), so that running out then is silence, not a loss.
    int pull(std::int16_t* samples, int frames) {
        const int values = frames * channels;
        const int fromTail = std::min<int>(values, static_cast<int>(tail.size()));
        std::copy(tail.begin(), tail.begin() + fromTail, samples);
        tail.erase(tail.begin(), tail.begin() + fromTail);
        const int bytes = queue.take(reinterpret_cast<std::uint8_t*>(samples + fromTail), (values - fromTail) * 2);
        const int filled = (fromTail + bytes / 2) / channels;
        if (filled == 0 && (ended || queue.silent())) return -1;
        return filled;
    }

  private:
    PcmQueue queue;
    std::vector<std::int16_t> tail;
    int channels = 2;
    bool ended = true; // no stream plays: reset or closed, and not written to since
};

WebWaveDevice& webDevice() {
    static WebWaveDevice* device = new WebWaveDevice; // never destroyed, as on the desktop
    return *device;
}

// The page has one sound output: its stream's volume and watcher are the page's.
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

extern "C" EMSCRIPTEN_KEEPALIVE int glasswingWebPull(std::int16_t* samples, int frames) {
    return platform::webDevice().pull(samples, frames);
}
