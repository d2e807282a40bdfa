#include "ui/Notice.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/AppTitle.h"
#include "ui/WindowPlacement.h"

namespace zb::ui {

namespace {
constexpr int Margin = 12;
constexpr QSize ButtonSize(75, 25);
}  // namespace

TNotice::TNotice(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ApplicationTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int wrapWidth = screen.width() / 2;
    // A word longer than the wrap width is not broken, so the text may come out wider.
    const QRect textRect = QFontMetrics(font()).boundingRect(
        QRect(0, 0, wrapWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text);

    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setText(text);
    text_->setGeometry(Margin, Margin, textRect.width(), textRect.height());

    const int width = std::max(textRect.width(), ButtonSize.width()) + 2 * Margin;
    const int buttonTop = Margin + textRect.height() + Margin;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    ok_->setGeometry((width - ButtonSize.width()) / 2, buttonTop, ButtonSize.width(),
                     ButtonSize.height());
    // Esc reaches QDialog::reject, so OK is the cancel button as well.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(width, buttonTop + ButtonSize.height() + Margin);
    move(screen.topLeft() + CentredPosition(screen.size(), size()));
}

}  // namespace zb::ui
