#pragma once

#include <QColor>
#include <QLabel>

class QEnterEvent;
class QMouseEvent;

// A text label that looks and reacts like a link: blue, underlined, hand cursor, red while hovered, white while
// pressed. It opens nothing itself; the window connects clicked() to what a click should do.
class TUrlLbl : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool ActiveLbl READ ActiveLbl WRITE setActiveLbl)
    Q_PROPERTY(QColor FontColorActiveLbl READ FontColorActiveLbl WRITE setFontColorActiveLbl)
    Q_PROPERTY(QColor FontColorMouseDown READ FontColorMouseDown WRITE setFontColorMouseDown)
    Q_PROPERTY(QColor FontColorMouseMove READ FontColorMouseMove WRITE setFontColorMouseMove)

public:
    explicit TUrlLbl(QWidget *parent = nullptr);
    explicit TUrlLbl(const QString &text, QWidget *parent = nullptr);

    bool ActiveLbl() const { return FActiveLbl; }
    QColor FontColorActiveLbl() const { return FFontColorActiveLbl; }
    QColor FontColorMouseDown() const { return FFontColorMouseDown; }
    QColor FontColorMouseMove() const { return FFontColorMouseMove; }

    void setActiveLbl(bool AValue);
    void setFontColorActiveLbl(const QColor &AValue);
    void setFontColorMouseDown(const QColor &AValue);
    void setFontColorMouseMove(const QColor &AValue);

    // The colour the text is drawn in right now (the label's WindowText).
    QColor fontColor() const;
    // Sets the colour of the text; the resting colour of the link stays the one fixed at construction.
    void setFontColor(const QColor &AColor);

signals:
    // A left-button press and release over the label.
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool FActiveLbl = false;
    QColor FFontColorActiveLbl;
    QColor FFontColorMouseDown;
    QColor FFontColorMouseMove;
    bool FMouseEnter = false;
    QColor FOldColor;
    bool m_leftPressed = false;
};
