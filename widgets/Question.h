#pragma once

#include <QString>

#include <functional>

// The Yes/No questions of the bound controls ("¿Borrar registro?") go through askYesNo(), so that
// tests answer them with a hook instead of racing a modal box.
using QuestionAnswerer = std::function<bool(const QString& question)>;

// Asks modally over the active window, titled with the application's name; true for "Sí".
bool askYesNo(const QString& question);

// Installs an answerer in place of the box; an empty one restores the box. Returns the previous one.
QuestionAnswerer replaceQuestionAnswerer(QuestionAnswerer answerer);
