#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

namespace ZEPHRA {

// The boxes that tell the user how an attempt to connect ended. A box naming the reason is seen
// first: it opens at once, also over an open "Connection Failed!", and the "Connection Failed!"
// that comes while a reason's box is open waits until that box is closed. GUI thread.
class EditorConnectionNotices {
public:
    void showFailed(QWidget* parent);
    void showReason(QWidget* parent, const QString& text, Qt::TextFormat format);
    // A "Connection Failed!" waits for a reason's box to close.
    bool isFailedWaiting() const { return m_failedWaiting; }

    // The box text of a product or protocol refusal ("_DisconnectedReason" "WrongProduct" or
    // "WrongProtocolVersion" with "_Console" and "_Expected"); empty for any other reason.
    static QString mismatchText(const QVariantMap& properties);

private:
    int m_reasonsOpen = 0;
    bool m_failedWaiting = false;
};

} // namespace ZEPHRA
