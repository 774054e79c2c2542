/*
 * Settles the window scale by precedence, falling through to the next source when one gives no
 * usable value.
 */
#include "app/WindowScale.h"

#include <cerrno>
#include <cstdlib>

namespace app {

// On failure `scale` is left untouched. Clearing errno first matters because strtol reports
// overflow there; the end check refuses text such as "2x".
bool parseScale(const char* text, int& scale) {
    if (text == nullptr || *text == 0) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || value < scaleLimits.smallest || value > scaleLimits.largest) return false;
    scale = static_cast<int>(value);
    return true;
}

int chooseScale(int requested, const char* environment, int screenDpi, std::string& warning) {
    if (requested != scaleLimits.automatic) return requested;
    int scale = 0;
    if (environment != nullptr && *environment != 0) {
        if (parseScale(environment, scale)) return scale;
        warning = std::string("GLASSWING_SCALE=") + environment + " is not a whole number from " +
                  std::to_string(scaleLimits.smallest) + " to " + std::to_string(scaleLimits.largest) +
                  "; the scale follows the screen";
    }
    // 192 dpi gives 2, 191 gives 1.
    return screenDpi >= scaleLimits.highDpi ? scaleLimits.highDpiScale : scaleLimits.smallest;
}

} // namespace app
