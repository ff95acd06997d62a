#pragma once
// A rectangle drawn with a one-pixel black pen: the chart's frame (hollow)
// and its quadrant lines (one pixel high or wide, so all pen). It takes no
// mouse presses; they fall through to what lies under it.
#include <QWidget>

class TFiguraRectangulo : public QWidget {
    Q_OBJECT

public:
    explicit TFiguraRectangulo(bool hueca, QWidget* padre);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool hueca_;
};
