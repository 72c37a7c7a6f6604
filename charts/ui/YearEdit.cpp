#include "charts/ui/YearEdit.h"

#include <QValidator>

namespace {

// Validators see only what the user types or pastes; setText() passes by them.
class TypedLengthValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.size() <= YearEdit::maxTypedLength ? Acceptable : Invalid;
    }
};

} // namespace

YearEdit::YearEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypedLengthValidator(this));
}
