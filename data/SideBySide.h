#pragma once

#include <functional>

// Runs `first` on this thread and `second` beside it on a helper thread, and returns once both have
// ended. When no thread can be had, `second` runs here after `first`. Both always run to their end; the
// exception of `first`, else that of `second`, is then thrown again.
void runSideBySide(const std::function<void()>& first, const std::function<void()>& second);
