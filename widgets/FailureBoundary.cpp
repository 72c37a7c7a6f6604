/*
 * Turns an exception from work into text inside the handler; beforeBox and showMessage run after
 * the try block, so an exception from either reaches the caller.
 */
#include "widgets/FailureBoundary.h"

#include "widgets/MessageBox.h"

#include <exception>

bool runShowingFailure(const std::function<void()>& work,
                       const std::function<void(const QString& message)>& beforeBox) {
    QString message;
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        message = messageOf(failure);
    } catch (...) {
        message = QStringLiteral("Error inesperado.");
    }
    if (beforeBox)
        beforeBox(message);
    showMessage(MessageKind::Error, message);
    return false;
}
