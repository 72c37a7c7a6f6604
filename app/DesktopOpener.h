#pragma once

#include <QUrl>

#include <functional>

// Hands a file, web address or "mailto:" address to the desktop's own viewer (the help file, the about
// window's links). Tests install their own opener to see what was handed over.
using DesktopOpener = std::function<bool(const QUrl&)>;

// True when the desktop accepted the target; callers show nothing when it did not.
bool openOnDesktop(const QUrl& target);

// Installs an opener in place of the desktop's; an empty one restores it. Returns the previous one.
DesktopOpener replaceDesktopOpener(DesktopOpener opener);
