// The system wave device straight on PulseAudio (or PipeWire's PulseAudio server).
//
// Written buffers wait in a queue with the fades of pcm/PcmQueue.h, and the session's stream
// (PulseStream.h) takes frames from it whenever the server asks for sound; each buffer is marked
// done when its last byte has gone to the server. A pause writes the fade-out, after which the
// stream drains and corks; a restart uncorks it and writes the fade-in from the very next queued
// frame. A reset writes the rest of a fade-out at once and hands every queued buffer back. A close
// keeps the stream for the next open, which goes on in it when the format is the same.
// Thread rule: the main loop's lock guards the queue and the stream; the owner thread takes it
// for every call, the stream's callbacks run with it held. Only buffer done flags and the played
// position are read without it (atomics).
#include "pcm/PcmQueue.h"
#include "platform/SystemWaveDevices.h"
#include "platform/linux/PulseLoop.h"
#include "platform/linux/PulseStream.h"

#include <pulse/pulseaudio.h>

namespace platform {
namespace {

class PulseWaveDevice final : public WaveDevice {
  public:
    // False without a server, or for a format no stream can have.
    bool open(const WaveFormat& format) override {
        if (!pulse.reachable()) return false;
        Locked lock(pulse.mainLoop());
        if (pulse.isOpen()) return false;
        const pa_sample_spec spec{PA_SAMPLE_S16LE, format.samplesPerSec,
                                  static_cast<std::uint8_t>(format.channels)};
        if (!pa_sample_spec_valid(&spec)) return false;
        pulse.makeRoomFor(spec);
        queue.begin(format);
        return pulse.open(spec, audioStreamName());
    }

    bool write(WaveHeader& header) override {
        Locked lock(pulse.mainLoop());
        queue.push(header);
        pulse.feed();
        return true;
    }

    bool pause() override {
        Locked lock(pulse.mainLoop());
        queue.fadeOut();
        pulse.feed();
        return true;
    }

    bool restart() override {
        Locked lock(pulse.mainLoop());
        queue.fadeIn();
        pulse.resume();
        return true;
    }

    bool reset() override {
        Locked lock(pulse.mainLoop());
        pulse.writeAtOnce(queue.reset());
        return true;
    }

    // False while buffers are still queued.
    bool close() override {
        if (!pulse.mainLoop()) return true;
        Locked lock(pulse.mainLoop());
        if (!queue.empty()) return false;
        pulse.close();
        return true;
    }

    std::uint32_t framesPlayed() override { return queue.played(); }

    bool reachable() { return pulse.reachable(); }
    void finishClosing() { pulse.finishClosing(); }
    void setVolume(double volume) { pulse.setVolume(volume); }
    void rename(const std::string& name) {
        if (!pulse.mainLoop()) return;
        Locked lock(pulse.mainLoop());
        pulse.rename(name);
    }

  private:
    PcmQueue queue;
    PulseStream pulse{queue};
};

// Never destroyed: the track player, a global of its own, may still close it at exit.
PulseWaveDevice& thePulseDevice() {
    static PulseWaveDevice* device = new PulseWaveDevice;
    return *device;
}

} // namespace

WaveDevice* reachablePulseWaveDevice() {
    return thePulseDevice().reachable() ? &thePulseDevice() : nullptr;
}

void finishPulseWaveDevice() {
    thePulseDevice().finishClosing();
}

void setPulseVolume(double volume) {
    thePulseDevice().setVolume(volume);
}

void renamePulseStream(const std::string& name) {
    thePulseDevice().rename(name);
}

} // namespace platform
