// The standard streams on Windows: a stream without a handle (the program was started from a
// console, not redirected) is reopened on the parent's console (AttachConsole, CONOUT$).
// Thread rule and limits as in Console.h.
#include "platform/Console.h"

#include <cstdio>
#include <windows.h>

namespace platform {
namespace {

bool leadsNowhere(DWORD stream) {
    HANDLE handle = GetStdHandle(stream);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

} // namespace

void useParentConsole() {
    const bool output = leadsNowhere(STD_OUTPUT_HANDLE), errors = leadsNowhere(STD_ERROR_HANDLE);
    // Started from Explorer there is no console to attach to, and nothing to show the text.
    if ((!output && !errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (output) std::freopen("CONOUT$", "w", stdout);
    if (errors && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

} // namespace platform
