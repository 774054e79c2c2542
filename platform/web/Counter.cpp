// The performance counter in the browser: the page's clock (performance.now), in ticks of 100 ns
// as on the desktop. A page opened with ?still runs on a clock of its own that stands until
// `glasswingWeb.clock` is moved on (milliseconds): the browser tests step the frames one by one
// with it, so a picture is taken at a known frame, whatever the machine's speed.
// Thread rule: the page's one thread.
#include "platform/Counter.h"

#include <cmath>
#include <emscripten.h>

// The script inside EM_JS is JavaScript, which clang-format would break.
// clang-format off
namespace platform {
namespace {

EM_JS(double, pageClock, (), {
    if (globalThis.glasswingStill === undefined) globalThis.glasswingStill = new URLSearchParams(location.search).has('still');
    const web = globalThis.glasswingWeb;
    if (!globalThis.glasswingStill) return performance.now();
    return web && typeof web.clock == 'number' ? web.clock : 0;
});

class PageCounter final : public Counter {
  public:
    std::int64_t frequency() const override { return 10'000'000; }
    std::int64_t now() const override { return static_cast<std::int64_t>(std::llround(pageClock() * 10'000)); }
};

} // namespace

Counter& systemCounter() {
    static PageCounter counter;
    return counter;
}

} // namespace platform
