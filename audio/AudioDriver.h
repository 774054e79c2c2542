// The audio output interface: every operation has a do-nothing default, so an owner can hold a
// driver that plays nothing. The one real implementation is WaveOutDriver.
//
// The fill function is how a driver asks its owner for sound: fill(context, &count, destination)
// with the `context` the owner opened the driver with (its own object) and `count` 16-bit sample
// values wanted (both channels together). The function writes them at
// `destination` and returns `destination`; if it supplies fewer it stores how many in `count`
// and is called again for the rest at the returned pointer plus twice `count` bytes.
#pragma once

namespace audio {

using FillFunction = char* (*)(void* context, int* count, char* destination);

class AudioDriver {
  public:
    virtual ~AudioDriver() = default;
    virtual void open(FillFunction, void*) {}
    virtual void close() {}
    virtual void idle() {}
};

} // namespace audio
