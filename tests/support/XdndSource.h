// A drag-and-drop source for tests: drops files onto a window as a file manager does, through
// the X drag-and-drop protocol (XDND, version 5). It enters the window with text/uri-list on
// offer, moves to a point of it, waits for the window's status, drops, answers the window's
// request for the selection with the files' URIs and waits for the window to say it has finished.
#pragma once

#include "tests/support/Xvfb.h"

#include <string>
#include <vector>

namespace testsupport {

// Drops the files (absolute paths) at the window point (x, y) of `target` on the X server
// `display`. False with the step that went wrong, when the window does not take part in XDND or
// does not answer within the timeout, or refuses the offer.
bool dropFiles(const std::string& display, XWindow target, int x, int y,
               const std::vector<std::string>& paths, std::string& failure, int timeoutMs = 10000);

// A file URI for the path, each byte outside the unreserved ones and '/' percent-encoded.
std::string fileUri(const std::string& path);

} // namespace testsupport
