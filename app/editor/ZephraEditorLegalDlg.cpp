/*
 * Builds the licence dialog: the texts come from compiled-in resources, pass through a small line
 * markup and end up in a read-only text box. readResource() cuts long lines and legalTexts() puts
 * each licence between markers, a title line starting with ##* and a closing ##--, which
 * appendText() then turns into plain titles, rules of dashes and indented lines. The constructor
 * does this once and sets the width after the text is in, because fitColumnsWidth() measures the
 * paragraphs of the filled box.
 */
#include "editor/ZephraEditorLegalDlg.h"

#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

// The texts live in this library's own resource file.
static void initialiseLegalResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this global function.
    Q_INIT_RESOURCE(EditorLegal);
}

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    const int kSeparatorLength = 80;
    const int kColumns = 80;
    const int kIndent = 3;
    // Room for the caret and rounding of the text layout.
    const int kSlack = 4;

    const char* const kHeading = "=========================================================\n"
                                 "##* Licenses and copyrights of the software used\n"
                                 "=========================================================\n"
                                 "\n"
                                 "This product uses the software listed below.\n"
                                 "Each part is provided under the terms of its license,\n"
                                 "which follow with the copyright notices of its authors.\n";

    const char* const kOtherLicensesHeading = "=========================================================\n"
                                              "##* Software and licenses other than GPL/LGPL\n"
                                              "=========================================================\n";

    struct LegalBlock {
        const char* title;
        const char* resource;
    };

    // Resources made from the build machine's copyright files when the build is configured.
    const LegalBlock kOtherBlocks[] = {
        { "expat", ":/Editor/Legal/expat.txt" },
        { "zlib", ":/Editor/Legal/zlib.txt" },
        { "jemalloc", ":/Editor/Legal/jemalloc.txt" },
        { "M+ FONTS", ":/Editor/Legal/OFL.txt" },
    };

    // Lines of 256 characters or more are cut into pieces that fit.
    QString wrapLongLines(const QString& text)
    {
        QStringList lines = text.split(QLatin1Char('\n'));
        QStringList wrapped;
        const int limit = ZephraEditorLegalDlg::kMaximumLineLength - 1;
        for (const QString& line : lines) {
            // The test for start 0 lets an empty line through once, so blank lines survive. A line
            // of 600 characters becomes pieces of 255, 255 and 90.
            for (int start = 0; start == 0 || start < line.size(); start += limit)
                wrapped << line.mid(start, limit);
        }
        return wrapped.join(QLatin1Char('\n'));
    }

    bool readResource(const char* path, QString& text)
    {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        text = wrapLongLines(QString::fromUtf8(file.readAll()));
        // The closing marker added behind the text must start a line of its own to be recognised.
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        return true;
    }

    QString qtBlock(const QString& licence)
    {
        // Both places are filled in one pass, so percent signs inside the licence are left alone.
        return QStringLiteral("##* GNU Lesser General Public License version 3\n##* Qt %1\n%2##--\n")
            .arg(QString::fromLatin1(qVersion()), licence);
    }

} // namespace

ZephraEditorLegalDlg::ZephraEditorLegalDlg(QWidget* parent)
    : ZephraEditorModalDlg(parent)
{
    setObjectName(QStringLiteral("ZephraEditorLegalDlg"));
    setWindowTitle(tr("Legal"));
    setMinimumSize(550, 600);
    setSizeGripEnabled(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->resize(82, 40);
    layout->addWidget(ok, 1, 3);
    layout->setRowStretch(1, 0);
    layout->setColumnStretch(1, 0);
    connect(ok, &QPushButton::clicked, this, &ZephraEditorLegalDlg::onOK);

    m_textBox = new QTextEdit(this);
    m_textBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_textBox->setReadOnly(true);
    QFont font = m_textBox->font();
    font.setPointSize(10);
    m_textBox->setFont(font);
    layout->addWidget(m_textBox, 0, 0, 1, 7);
    layout->setRowStretch(0, 0);
    layout->setColumnStretch(0, 0);

    for (const QString& text : legalTexts()) {
        if (appendText(m_textBox, &text) != 0)
            break;
    }
    fitColumnsWidth();
}

void ZephraEditorLegalDlg::fitColumnsWidth()
{
    // The licences are set in 80 columns (three blanks in front): the box opens wide enough to
    // keep every such line on one line; longer paragraphs wrap.
    const QFontMetrics metrics(m_textBox->font());
    int widest = 0;
    for (QTextBlock block = m_textBox->document()->begin(); block.isValid(); block = block.next()) {
        // A block's length counts its end mark as well: 80 + 3 + 1 = 84. Longer paragraphs are not
        // measured, so one of them cannot stretch the window.
        if (block.length() <= kColumns + kIndent + 1)
            widest = std::max(widest, metrics.horizontalAdvance(block.text()));
    }
    // Everything the box needs besides the text: document margins and frame on both sides, the
    // scroll bar, and the layout's margins.
    const int chrome = 2 * static_cast<int>(m_textBox->document()->documentMargin()) + 2 * m_textBox->frameWidth()
        + m_textBox->verticalScrollBar()->sizeHint().width() + layout()->contentsMargins().left()
        + layout()->contentsMargins().right() + kSlack;
    resize(std::max(minimumWidth(), widest + chrome), minimumHeight());
}

ZephraEditorLegalDlg::~ZephraEditorLegalDlg() = default;

QStringList ZephraEditorLegalDlg::legalTexts()
{
    initialiseLegalResources();
    QStringList texts { QString::fromLatin1(kHeading) };
    QString licence;
    // Without this text just the heading is returned.
    if (!readResource(":/Editor/Legal/LGPL-3.txt", licence))
        return texts;
    texts << qtBlock(licence) << QString::fromLatin1(kOtherLicensesHeading);
    for (const LegalBlock& block : kOtherBlocks) {
        QString body;
        // The first text that cannot be read ends the list: without zlib, expat is the last one
        // shown.
        if (!readResource(block.resource, body))
            break;
        texts << QStringLiteral("##* %1\n%2##--\n").arg(QString::fromLatin1(block.title), body);
    }
    return texts;
}

int32_t ZephraEditorLegalDlg::appendText(QTextEdit* textBox, const QString* text)
{
    if (textBox == nullptr || text == nullptr)
        return kFailed;
    const QString separator(kSeparatorLength, QLatin1Char('-'));
    int start = 0;
    for (;;) {
        const int newline = text->indexOf(QLatin1Char('\n'), start);
        // A stretch of 256 or more characters up to the next newline would end the loop with the
        // whole rest as one paragraph; wrapLongLines() keeps resource lines below that. A text
        // ending in a newline yields one last line of blanks.
        const bool last = newline < 0 || newline - start >= kMaximumLineLength;
        const QString line = last ? text->mid(start) : text->mid(start, newline - start);
        // Both markers start with ##, and the title one includes its blank: ##* zlib is shown as
        // zlib, while unmarked lines get three blanks in front.
        if (line.startsWith(QStringLiteral("##--")))
            textBox->append(separator);
        else if (line.startsWith(QStringLiteral("##* ")))
            textBox->append(line.mid(4));
        else
            textBox->append(QStringLiteral("   ") + line);
        if (last)
            return 0;
        start = newline + 1;
    }
}

void ZephraEditorLegalDlg::onOK()
{
    accept();
}

void ZephraEditorLegalDlg::showEvent(QShowEvent* event)
{
    ZephraEditorModalDlg::showEvent(event);
    // Goes back to the top at each showing, after the base class has handled the event.
    m_textBox->verticalScrollBar()->setValue(m_textBox->verticalScrollBar()->minimum());
}

} // namespace ZEPHRA
