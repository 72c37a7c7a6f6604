#pragma once

#include <QString>

#include <functional>

// The windows' one failure boundary. Qt must not see an exception leave a slot or an event handler, so
// every slot that can fail runs its work through here: a failure ends the work and is shown in the error
// box with its message; the window where it arose stays as it is. The application's notify() only
// catches what slipped past this boundary.
//
// `beforeBox` runs with the message just before the box is shown, for a caller that must also tell its
// own caller. Returns true when the work ran through.
bool runShowingFailure(const std::function<void()>& work,
                       const std::function<void(const QString& message)>& beforeBox = {});
