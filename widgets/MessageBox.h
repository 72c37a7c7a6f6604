#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// Every message box of the program goes through showMessage(), so that tests can answer them
// with a recorder instead of racing a modal box.
enum class MessageKind {
    Error,      // the error box of the top-level handler
    Information // the plain box with only an OK button
};

struct Message {
    MessageKind kind;
    QString title; // the application's title (QCoreApplication::applicationName())
    QString text;
};

using MessagePresenter = std::function<void(const Message&)>;

// Shows the message modally over the active window (or through the presenter installed).
void showMessage(MessageKind kind, const QString& text);

// Installs a presenter in place of the message box; an empty one restores the box.
// Returns the presenter that was installed before.
MessagePresenter replaceMessagePresenter(MessagePresenter presenter);

// The text of a failure as the user reads it: UTF-8, or Windows-1252 bytes when not valid UTF-8.
QString messageOf(const std::exception& failure);
