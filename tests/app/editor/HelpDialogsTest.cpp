// The Help menu: the support page, the About box and the Legal dialog.
#include "EditorTestSupport.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "editor/EditorDialogs.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorAboutDlg.h"
#include "editor/ZephraEditorLegalDlg.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

using ZEPHRA::ZephraEditorLegalDlg;

namespace EditorTest {
namespace {

// QDesktopServices calls its handler by slot name through the meta-object, so this class needs
// Q_OBJECT and a public slot. Being declared in a .cpp, it also needs the moc include at the end
// of the file.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

// One entry per text block, empty ones included: a newline at the end of the text shows up as one
// more entry.
QStringList paragraphs(const QTextEdit& box)
{
    QStringList found;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        found << block.text();
    return found;
}

using HelpDialogsTest = EditorFixture;

TEST_F(HelpDialogsTest, HelpOpensTheSupportPage)
{
    ZEPHRA::ZephraClientGUI gui;
    UrlRecorder recorder;
    // The handler applies to the whole process and to https alone; it is unset right after the
    // call so that later tests do not reach this local recorder.
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    gui.mainWindow()->onMenuHelp();
    QDesktopServices::unsetUrlHandler("https");
    // Comparing the whole list also fails on a second opening of the same page.
    EXPECT_EQ(recorder.urls, QList<QUrl>({ QUrl("https://support.example.com/tz8-editor") }));
}

QStringList g_informationBoxes;

// Title and text share one entry with the text last, so endsWith can check how the message ends.
void recordInformation(QWidget*, const QString& title, const QString& text)
{
    g_informationBoxes << title + "|" + text;
}

TEST_F(HelpDialogsTest, WithoutABrowserABoxSaysSoAndShowsTheAddress)
{
    ZEPHRA::ZephraClientGUI gui;
    g_informationBoxes.clear();
    ZEPHRA::EditorDialogs::setUrlOpener([](const QUrl&) { return false; });
    ZEPHRA::EditorDialogs::setInformationBox(recordInformation);
    gui.mainWindow()->onMenuHelp();
    // Both replacements are static state. They go before the first ASSERT, since a failed one
    // returns at once and would leave them to later tests.
    ZEPHRA::EditorDialogs::setUrlOpener(nullptr);
    ZEPHRA::EditorDialogs::setInformationBox(nullptr);
    ASSERT_EQ(g_informationBoxes.size(), 1);
    EXPECT_TRUE(g_informationBoxes.first().contains("No web browser")) << g_informationBoxes.first().toStdString();
    EXPECT_TRUE(g_informationBoxes.first().endsWith("\nhttps://support.example.com/tz8-editor"))
        << g_informationBoxes.first().toStdString();
}

TEST_F(HelpDialogsTest, TheAboutBoxIsFixedAndNamesTheVersionOrDashes)
{
    ZEPHRA::ZephraEditorAboutDlg about(nullptr);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.minimumSize(), QSize(657, 249));
    EXPECT_EQ(about.maximumSize(), QSize(657, 249));
    const QString line = ZEPHRA::ZephraEditorAboutDlg::versionLine();
    std::string version;
    const bool present = ZEPHRA::ZephraProductInfo::getInstance().getVersionString(8, version) == 0;
    EXPECT_EQ(line, present ? "Korvan TZ8 Editor " + QString::fromStdString(version) : QString("Korvan TZ8 Editor ------"));
    // The expected line above comes from the same product info, so the pattern checks the form
    // separately: V and three numbers, or six dashes.
    EXPECT_TRUE(line.contains(QRegularExpression("^Korvan TZ8 Editor (V\\d+\\.\\d+\\.\\d+|------)$"))) << line.toStdString();
}

TEST_F(HelpDialogsTest, AppendTextMarksSeparatorsHeadingsAndIndents)
{
    const QString separator(80, '-');
    // A heading needs the blank after its marker: "##* expat" becomes "expat", while "##*tight"
    // stays plain text with the indent of three. A separator line loses its own words to 80
    // dashes. After a final newline the last paragraph holds just the indent, except behind an
    // overlong line, where the rest goes in raw.
    const struct {
        QString text;
        QStringList shown;
    } rows[] = {
        { "##* expat\nCopyright\n", { "expat", "   Copyright", "   " } },
        { "##-- and more\n", { separator, "   " } },
        { "no newline", { "   no newline" } },
        { "##*tight\n", { "   ##*tight", "   " } },
        // A line of 256 characters or more ends the text: the rest goes in as its last line.
        { QString(300, 'x') + "\n##* next\n", { "   " + QString(300, 'x'), "##* next", "" } },
    };
    for (const auto& row : rows) {
        QTextEdit box;
        ASSERT_EQ(ZephraEditorLegalDlg::appendText(&box, &row.text), 0);
        EXPECT_EQ(paragraphs(box), row.shown) << row.text.left(20).toStdString();
    }
    QTextEdit box;
    EXPECT_EQ(ZephraEditorLegalDlg::appendText(&box, nullptr), kFailed);
}

TEST_F(HelpDialogsTest, TheLegalDialogListsTheLinkedLibrariesAndOpensAtTheTop)
{
    const QStringList texts = ZephraEditorLegalDlg::legalTexts();
    // Fatal, because the fixed indexes below rely on this count and order.
    ASSERT_EQ(texts.size(), 7) << "heading, Qt, other licences, expat, zlib, jemalloc, fonts";
    EXPECT_TRUE(texts[1].contains(QString("##* Qt ") + qVersion())) << texts[1].left(120).toStdString();
    EXPECT_TRUE(texts[3].startsWith("##* expat\n"));
    // A line of 256 characters would make appendText stop formatting, and the headings after it
    // would show their markers.
    for (const QString& text : texts) {
        EXPECT_TRUE(text.endsWith('\n'));
        for (const QString& line : text.split('\n'))
            EXPECT_LT(line.size(), 256);
    }
    ZephraEditorLegalDlg legal(nullptr);
    EXPECT_EQ(legal.objectName(), "ZephraEditorLegalDlg");
    // The first round leaves the text scrolled to its end, so the second proves that showing the
    // dialog again returns to the top, which a fresh text box would not tell.
    for (int round = 0; round < 2; ++round) {
        legal.show();
        spin(20);
        EXPECT_EQ(legal.textBox()->verticalScrollBar()->value(), legal.textBox()->verticalScrollBar()->minimum());
        legal.textBox()->verticalScrollBar()->setValue(legal.textBox()->verticalScrollBar()->maximum());
        legal.onOK();
        EXPECT_EQ(legal.result(), QDialog::Accepted);
    }
}

} // namespace
} // namespace EditorTest

#include "HelpDialogsTest.moc"
