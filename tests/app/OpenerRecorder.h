#pragma once

#include "app/DesktopOpener.h"

#include <QUrl>

#include <vector>

// Stands in for the desktop while it lives: keeps every target handed over and answers `accept`.
class OpenerRecorder {
public:
    explicit OpenerRecorder(bool accept = true)
        : previous_(replaceDesktopOpener([this, accept](const QUrl& target) {
              targets.push_back(target);
              return accept;
          })) {}
    ~OpenerRecorder() { replaceDesktopOpener(previous_); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    std::vector<QUrl> targets;

private:
    DesktopOpener previous_;
};
