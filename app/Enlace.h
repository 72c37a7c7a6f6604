#pragma once

#include <QLabel>

enum class TipoEnlace {
    URL,  // the caption is a web address
    EMAIL // the caption is an e-mail address
};

// A label that opens its caption on the desktop when clicked: the caption itself for URL,
// "mailto:" followed by the caption for EMAIL. It starts blue, underlined, 8 points, with the
// pointing hand and Tipo URL; a window may set the font again.
class TEnlace : public QLabel {
    Q_OBJECT
public:
    explicit TEnlace(QWidget* parent = nullptr);

    TipoEnlace tipo() const { return tipo_; }
    void setTipo(TipoEnlace tipo) { tipo_ = tipo; }

    // What a click hands to the desktop.
    QString target() const;

signals:
    // The label's own click, raised before the caption is opened.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TipoEnlace tipo_ = TipoEnlace::URL;
    bool pressed_ = false;
};
