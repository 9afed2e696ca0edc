#pragma once
// Picture control.

#include "Types.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace vcl {

// Shows its picture stretched to the control's size.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* owner = nullptr) : QLabel(owner) { setScaledContents(true); }
    void SetPicture(const QPixmap& p) { setPixmap(p); }
    void SetPicture(const QImage& i) { setPixmap(QPixmap::fromImage(i)); }
};

} // namespace vcl
