#pragma once

#include <functional>
#include <string>

// The two year boxes of a chart window as the coupling sees them. Setting a box to a different text must
// run that box's change handler at once, nested inside the call; setting the text it already holds must
// do nothing. Texts are UTF-8.
class YearBoxes {
public:
    virtual ~YearBoxes() = default;
    virtual std::string desdeText() const = 0;
    virtual std::string hastaText() const = 0;
    virtual void setDesdeText(const std::string& text) = 0;
    virtual void setHastaText(const std::string& text) = 0;
};

// The change handlers of AnioDesde and AnioHasta: a number in the changed box puts its partner ten years
// apart (Desde + 9 = Hasta), then a changed box holding more than 3 characters runs `compute`.
// A text that is not a whole number throws "'<text>' no es un valor entero válido" before the other box is
// touched; an empty box changes nothing. Failures of `compute` pass through.
void anioDesdeChange(YearBoxes& boxes, const std::function<void()>& compute);
void anioHastaChange(YearBoxes& boxes, const std::function<void()>& compute);
