#pragma once
// A name box with a list button at its right end: the button offers the
// register to choose from; typing in the box is free text.
#include <QLineEdit>

class QToolButton;

class TCajaDeNombre : public QLineEdit {
    Q_OBJECT
public:
    // tag tells the owner's one handler which box's button was pressed.
    TCajaDeNombre(int tag, const QString& sugerencia, QWidget* padre = nullptr);
    int Tag() const { return tag_; }
    QToolButton* Boton() const { return boton_; }

Q_SIGNALS:
    void ButtonClick(int tag);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int tag_;
    QToolButton* boton_;
};
