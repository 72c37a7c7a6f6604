/*
 * Shows messages through one replaceable presenter, or a modal QMessageBox while none is
 * installed, and turns exceptions into readable text.
 */
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringDecoder>

#include <utility>

namespace {

// Returns a reference, so replaceMessagePresenter() can swap the single shared instance in place.
MessagePresenter& installedPresenter() {
    static MessagePresenter presenter;
    return presenter;
}

void showMessageBox(const Message& message) {
    QMessageBox box(message.kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    message.title, message.text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

void showMessage(MessageKind kind, const QString& text) {
    const Message message{kind, QCoreApplication::applicationName(), text};
    if (const auto& presenter = installedPresenter())
        presenter(message);
    else
        showMessageBox(message);
}

MessagePresenter replaceMessagePresenter(MessagePresenter presenter) {
    return std::exchange(installedPresenter(), std::move(presenter));
}

QString messageOf(const std::exception& failure) {
    const QByteArray bytes(failure.what());
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // The error state is known only after decoding, so the text is decoded first and dropped if
    // the bytes were not valid UTF-8.
    if (!utf8.hasError())
        return text;
    // Field values are kept as Windows-1252 bytes and may reach a message unconverted.
    QStringDecoder windows1252("windows-1252");
    // Not every Qt build offers this converter. Latin-1 accepts any byte and differs only in 0x80
    // to 0x9F.
    if (windows1252.isValid())
        return windows1252(bytes);
    return QString::fromLatin1(bytes);
}
