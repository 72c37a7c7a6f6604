/*
 * Asks Yes/No questions through a replaceable answerer, or a modal QMessageBox while none is
 * installed.
 */
#include "widgets/Question.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

QuestionAnswerer& installedAnswerer() {
    static QuestionAnswerer answerer;
    return answerer;
}

} // namespace

bool askYesNo(const QString& question) {
    if (const auto& answerer = installedAnswerer())
        return answerer(question);
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter therefore answers Yes, while Escape or closing the box counts as No and returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QuestionAnswerer replaceQuestionAnswerer(QuestionAnswerer answerer) {
    return std::exchange(installedAnswerer(), std::move(answerer));
}
