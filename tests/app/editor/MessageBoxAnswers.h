#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>

namespace EditorTest {

// Answers the real message boxes as a user does: each box that comes up is read and the button
// with the next scripted text is clicked with the mouse; a box without a scripted answer is
// recorded too and escaped, for the test to fail on its count.
class MessageBoxAnswers {
public:
    MessageBoxAnswers()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start(20);
    }

    std::deque<QString> buttons;
    // The text of every box answered, in order.
    QStringList texts;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        if (buttons.empty()) {
            texts << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() != buttons.front() || !button->isVisible())
                continue;
            texts << box->text();
            buttons.pop_front();
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            return;
        }
    }

    QTimer m_poll;
};

} // namespace EditorTest
