#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

class QCoreApplication;

// Spanish for Qt's own dialogs: Qt's catalogue, and above it the program's texts for what that
// catalogue lacks (or words otherwise than the program's menus write it, as "Ctrl"). Installed while
// the object lives.
class SpanishTranslations {
public:
    explicit SpanishTranslations(QCoreApplication& application);
    ~SpanishTranslations();
    SpanishTranslations(const SpanishTranslations&) = delete;
    SpanishTranslations& operator=(const SpanishTranslations&) = delete;

    // What the two catalogues give for a text, the program's first; empty when neither has it.
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const;

private:
    QCoreApplication& application_;
    QTranslator qt_;
    std::unique_ptr<QTranslator> own_;
};
