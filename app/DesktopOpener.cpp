/*
 * Sends each target to the one replaceable opener kept in a function-local static, or to
 * QDesktopServices while that opener is empty.
 */
#include "app/DesktopOpener.h"

#include <QDesktopServices>

#include <utility>

namespace {

DesktopOpener& installedOpener() {
    static DesktopOpener opener;
    return opener;
}

} // namespace

bool openOnDesktop(const QUrl& target) {
    if (const auto& opener = installedOpener())
        return opener(target);
    return QDesktopServices::openUrl(target);
}

DesktopOpener replaceDesktopOpener(DesktopOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}
