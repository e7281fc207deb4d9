#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

namespace ZEPHRA {

// The boxes that tell the user how an attempt to connect ended, one per failure: a refusal's
// reason comes before the attempt's end, and the "Connection Failed!" of that end is not shown
// after it. GUI thread.
class EditorConnectionNotices {
public:
    // A new attempt: nothing told of it yet.
    void beginAttempt() { m_reasonTold = false; }
    void showFailed(QWidget* parent);
    void showReason(QWidget* parent, const QString& text, Qt::TextFormat format);

    // The box text of a product or protocol refusal ("_DisconnectedReason" "WrongProduct" or
    // "WrongProtocolVersion" with "_Console" and "_Expected") or of meters that cannot be received
    // ("MetersUnavailable" with "_Port"); empty for any other reason.
    static QString reasonText(const QVariantMap& properties);

private:
    // A reason was shown whose attempt has not ended yet.
    bool m_reasonTold = false;
};

} // namespace ZEPHRA
