// Glasswing: a musicdisk of six tracks in a skinned, shaped window.
#include "app/AppWindow.h"

int main() {
    return app::glasswingMain();
}
