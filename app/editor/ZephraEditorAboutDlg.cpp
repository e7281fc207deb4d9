/*
 * Paints the About dialog directly in paintEvent(), as a picture or a gradient with two lines of
 * text on top. The version text is fetched through versionLine() at each repaint and not kept in
 * between. The backdrop has to go first, or it would cover the text.
 */
#include "editor/ZephraEditorAboutDlg.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_Painting.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kEditorComponent = 8;
    constexpr uint32_t kFont = 0;
    // Right and bottom, in one piece.
    constexpr int kAlignment = Qt::AlignRight | Qt::AlignBottom;
    constexpr int32_t kOnePiece = -1;
    const char* const kPicture = ":/Editor/About/about";
    const char* const kCopyright = "Copyright (C) Korvan Corporation. All rights reserved.";

} // namespace

ZephraEditorAboutDlg::ZephraEditorAboutDlg(QWidget* parent)
    : ZephraEditorModalDlg(parent)
{
    setWindowTitle(tr("About"));
    setFixedSize(kWidth, kHeight);
}

ZephraEditorAboutDlg::~ZephraEditorAboutDlg() = default;

QString ZephraEditorAboutDlg::versionLine()
{
    std::string version;
    ZephraProductInfo::getInstance().getVersionString(kEditorComponent, version);
    // Both an empty string and the text ERROR! count as no version.
    if (version.empty() || version == "ERROR!")
        version = "------";
    // The two-argument arg() fills both places in one pass, so a percent sign in the version is
    // not taken as a place marker.
    return QStringLiteral("%1 %2").arg(QStringLiteral("Korvan TZ8 Editor"), QString::fromStdString(version));
}

void ZephraEditorAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without the picture in the resources a plain backdrop of its size stands in.
    if (QFile::exists(QString::fromLatin1(kPicture))) {
        UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kPicture));
    } else {
        QLinearGradient backdrop(0, 0, 0, kHeight);
        backdrop.setColorAt(0, QColor(0x1c, 0x25, 0x30));
        backdrop.setColorAt(1, QColor(0x05, 0x08, 0x0c));
        painter.fillRect(rect(), backdrop);
    }
    UIWidgets::paintText(painter, QRect(0, 0, 632, 179), versionLine(), kFont, QColor(QStringLiteral("#00f6ff")),
        kAlignment, kOnePiece, nullptr, false);
    UIWidgets::paintText(painter, QRect(0, 181, 632, 60), QString::fromLatin1(kCopyright), kFont,
        QColor(QStringLiteral("#e3e8ee")), kAlignment, kOnePiece, nullptr, false);
}

} // namespace ZEPHRA
