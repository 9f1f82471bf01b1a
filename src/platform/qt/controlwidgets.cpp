/*
 * Widgets that hold what they are given and draw it on demand. The picture box keeps the encoded
 * bytes until it is first painted, then reuses the decoded image until a different picture
 * arrives. Its click and the combo box's drop-down are handed on through callbacks that may be
 * left unset. The line just joins two points.
 */
#include "platform/qt/controlwidgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::qt {

// "&Save && Close" becomes "Save & Close"; a single '&' at the very end is dropped.
QString captionWithoutAccessKeys(const std::string& caption)
{
    QString text = QString::fromStdString(caption);
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') shown += '&', ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

DropDownComboBox::DropDownComboBox(QWidget* parent) : QComboBox(parent) {}

void DropDownComboBox::showPopup()
{
    if (beforeDropDown) beforeDropDown();
    QComboBox::showPopup();
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}

void PictureWidget::setPicture(const std::optional<Picture>& picture)
{
    // Compared by content, so that setting the same picture again neither decodes nor repaints.
    bool same = picture.has_value() == picture_.has_value() &&
                (!picture || (picture->format == picture_->format && picture->bytes == picture_->bytes));
    if (same) return;
    picture_ = picture;
    image_ = QImage();
    // Decoded when the box is painted: the preview boxes of hidden pages cost nothing.
    decoded_ = false;
    update();
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    if (!picture_) return;
    if (!decoded_) {
        // Set before loading, so that bytes Qt cannot read are tried once and not at every
        // repaint.
        decoded_ = true;
        image_.loadFromData(reinterpret_cast<const uchar*>(picture_->bytes.data()),
                            static_cast<int>(picture_->bytes.size()));
    }
    QPainter painter(this);
    if (image_.isNull()) {
        // A picture Qt cannot draw here (svg, pdf): say what it is rather than show nothing.
        painter.setPen(Qt::gray);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter, QString::fromStdString(picture_->format + " picture"));
        return;
    }
    // A 400 by 200 picture in a 100 by 100 box is drawn at 100 by 50, 25 pixels down.
    QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // A press that is dragged off the box before the release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

LineWidget::LineWidget(QWidget* parent) : QWidget(parent)
{
    // Clicks go through to whatever lies under the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineWidget::setEnds(QPoint from, QPoint to)
{
    from_ = from;
    to_ = to;
    update();
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(from_, to_);
}

} // namespace platform::qt
