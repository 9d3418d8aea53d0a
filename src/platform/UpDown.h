// Up-down arrows bound to an edit: each click (or the Up/Down key in the edit) steps the edit's number
// by the increment, kept within the range, and writes it into the edit as plain digits; the edit's own
// change handler then takes it from there.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget* parent = nullptr);

    void SetAssociate(QLineEdit* edit);
    void SetRange(int minimum, int maximum);
    void SetIncrement(int increment) { m_increment = increment; }
    void SetPosition(int position);
    int Position() const { return m_position; }

    // One click of the up (+1) or down (-1) arrow.
    void Step(int direction);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AssociateChanged();

    QLineEdit* m_associate = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
};
