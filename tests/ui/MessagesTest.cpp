// The application title, the notice and the failure report box, and the centring rule.
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "ui/AppTitle.h"
#include "ui/MessageBoxes.h"
#include "ui/Notice.h"
#include "ui/WindowPlacement.h"

using namespace zb::ui;

// QTest runs each private slot as a test case; a slot ending in _data fills a table whose rows are
// run one at a time through the slot of the same name, and that slot reads them back with QFETCH.
class TMessagesTest : public QObject {
    Q_OBJECT

  private slots:
    void titleFromExecutableName_data();
    void titleFromExecutableName();
    void centredPosition_data();
    void centredPosition();
    void noticeWrapsAtHalfTheScreen();
    void noticeClosesByEnterEscAndClick_data();
    void noticeClosesByEnterEscAndClick();
    void boxesShowTitleIconAndText();
};

// The rows set out the title rule. The folder is dropped, whichever separator it uses. The name is
// cut at its first period. The first letter keeps its case and the rest is lowercased. So
// "ZB.Tool.exe" gives "Zb", and a name that starts with a period gives an empty title.
void TMessagesTest::titleFromExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/ZARuderodu"
                           << "Zaruderodu";
    QTest::newRow("extension") << "C:\\Tools\\ZARuderodu.exe"
                               << "Zaruderodu";
    QTest::newRow("first period cuts") << "/opt/ZB.Tool.exe"
                                       << "Zb";
    QTest::newRow("first letter kept") << "zARU"
                                       << "zaru";
    QTest::newRow("folder with period") << "/a.b/Tool"
                                        << "Tool";
    QTest::newRow("starts with period") << "/x/.hidden"
                                        << "";
}

void TMessagesTest::titleFromExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

// The window is 674 x 419, and each side of the position is half the difference: (1024 - 674) / 2
// = 175 and (768 - 419) / 2 = 174.5, kept as 174. On 600 x 400 the position goes negative: -37,
// and -9.5 kept as -9, so halves truncate toward zero.
void TMessagesTest::centredPosition_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(175, 174);
    QTest::newRow("narrower than the window") << QSize(600, 400) << QPoint(-37, -9);
    // A difference of one on each side (675 - 674 and 420 - 419) halves to zero.
    QTest::newRow("odd difference truncates") << QSize(675, 420) << QPoint(0, 0);
}

void TMessagesTest::centredPosition() {
    QFETCH(QSize, screen);
    QFETCH(QPoint, position);
    QCOMPARE(CentredPosition(screen, QSize(674, 419)), position);
}

void TMessagesTest::noticeWrapsAtHalfTheScreen() {
    // Half the primary screen's width is as wide as the notice's text may grow.
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    const QString shortText = QStringLiteral("File: a.zbd does not have a board outline.");
    // Twenty copies joined by single spaces; trimmed drops the space left after the last one.
    const QString longText = QString(shortText + u' ').repeated(20).trimmed();

    const TNotice shortNotice(shortText);
    const TNotice longNotice(longText);
    QCOMPARE(longNotice.windowTitle(), ApplicationTitle());
    QCOMPARE(longNotice.Text()->text(), longText);
    QVERIFY(longNotice.Text()->width() <= half);
    QVERIFY(longNotice.Text()->width() > shortNotice.Text()->width());
    // More than twice the short text's height shows that the long text wrapped onto several lines
    // instead of widening.
    QVERIFY(longNotice.Text()->height() > 2 * shortNotice.Text()->height());
    QVERIFY(longNotice.width() < 2 * half);
    // Sized to its text: the short notice is narrower than the long one.
    QVERIFY(shortNotice.width() < longNotice.width());
}

void TMessagesTest::noticeClosesByEnterEscAndClick_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    // Zero is no key: this row presses the OK button with the mouse instead.
    QTest::newRow("click") << 0;
}

void TMessagesTest::noticeClosesByEnterEscAndClick() {
    QFETCH(int, key);
    TNotice notice(QStringLiteral("Process terminated"));
    QCOMPARE(notice.OkButton()->text(), QStringLiteral("OK"));
    notice.show();
    // Waiting for activation lets the key click reach the notice rather than another window.
    QVERIFY(QTest::qWaitForWindowActive(&notice));
    if (key == 0) {
        QTest::mouseClick(notice.OkButton(), Qt::LeftButton);
    } else {
        QTest::keyClick(&notice, Qt::Key(key));
    }
    QVERIFY(!notice.isVisible());
}

// The real boxes are modal; what they show is read while they wait, then they are closed.
void TMessagesTest::boxesShowTitleIconAndText() {
    TQtMessageBoxes boxes;
    QString shownTitle;
    QString shownText;
    // Minus one is no QMessageBox icon value, so the comparison fails if the timer never read a
    // box.
    int icon = -1;
    int buttons = 0;
    // Each call queues one zero-delay timer. Show calls block until their box closes, so the timer
    // fires only once the next box is open and running its own modal loop. Call it before each
    // Show call; its Escape ends that loop so the call returns.
    const auto readAndClose = [&] {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            shownTitle = modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                icon = box->icon();
                shownText = box->text();
                buttons = int(box->standardButtons());
            } else if (auto* notice = qobject_cast<TNotice*>(modal)) {
                icon = QMessageBox::NoIcon;
                shownText = notice->Text()->text();
                buttons = int(QMessageBox::Ok);
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    };

    readAndClose();
    boxes.ShowFailure(QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(shownTitle, ApplicationTitle());
    QCOMPARE(icon, int(QMessageBox::Critical));
    QCOMPARE(shownText, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(buttons, int(QMessageBox::Ok));

    readAndClose();
    // The plain message shows no icon; its buttons are not checked.
    boxes.ShowMessage(QStringLiteral("Process terminated"));
    QCOMPARE(shownTitle, ApplicationTitle());
    QCOMPARE(icon, int(QMessageBox::NoIcon));
    QCOMPARE(shownText, QStringLiteral("Process terminated"));
}

QTEST_MAIN(TMessagesTest)
#include "MessagesTest.moc"
