#pragma once
// The few widgets the form windows need beyond Qt's own: a combo box that tells before it drops
// down, a picture box that scales its picture, and a line.
#include "platform/desktop.h"

#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

namespace platform::qt {

// Captions use '&' for the access key and "&&" for an ampersand; a label shows the text without them.
QString captionWithoutAccessKeys(const std::string& caption);

class DropDownComboBox : public QComboBox {
  public:
    explicit DropDownComboBox(QWidget* parent);
    // Runs before the list drops down, so that the list can fill itself first.
    std::function<void()> beforeDropDown;
    void showPopup() override;
};

class PictureWidget : public QWidget {
  public:
    explicit PictureWidget(QWidget* parent);
    void setPicture(const std::optional<Picture>& picture);
    std::function<void()> clicked;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::optional<Picture> picture_;
    QImage image_;
    bool decoded_ = false;
};

class LineWidget : public QWidget {
  public:
    explicit LineWidget(QWidget* parent);
    // The two ends, in the widget's own pixels.
    void setEnds(QPoint from, QPoint to);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPoint from_, to_;
};

} // namespace platform::qt
