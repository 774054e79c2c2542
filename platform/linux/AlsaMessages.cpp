// ALSA's own lines on stderr, held back: where no sound device exists, SDL's ALSA output tries
// one device name after another, and libasound prints a line of its own for each ("ALSA lib
// confmisc.c: cannot find card '0'", ...). What the user needs is the one line the audio driver
// says when the device cannot be opened. SDL loads libasound at run time; the handler set here
// is the same library's, so it holds for SDL's calls too.
// Thread rule: called once, before any sound thread starts.
#include "platform/SystemWaveDevices.h"

#include <alsa/asoundlib.h>

namespace platform {
namespace {

void quiet(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void holdBackAlsaMessages() {
    snd_lib_error_set_handler(quiet);
}

} // namespace platform
