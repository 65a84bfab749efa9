#pragma once
// A window that shows a bitmap, as Qt's image viewers do: the scroll area of a Window holding a
// panel of the bitmap's size with a raised bevel one pixel wide, and the picture painted just
// inside the bevel (its last row and column lie under it). The panel keeps its size whatever the
// window's: a smaller window scrolls, a larger one shows its background beside it.
//
// The bitmap stays its owner's; the window reads it when it paints. Whoever writes rows into it
// calls RepaintChangedRows() to show them now.

#include <QWidget>

#include "bitmap.h"
#include "window.h"

namespace tk {

// Paints a bitmap at its top-left corner.
class ImageWidget : public QWidget {
    Q_OBJECT

  public:
    ImageWidget(const Bitmap &bitmap, QWidget *parent);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    const Bitmap &bitmap_;
};

class ImageWindow : public Window {
    Q_OBJECT

  public:
    // Sized to the bitmap as it is now; `background` (0xRRGGBB) fills the rest of the window.
    ImageWindow(const char *name, Bitmap &bitmap, QRgb background);

    // The widget that paints the picture.
    ImageWidget &Picture() const { return *picture_; }

    // Paints the rows written into the bitmap since the last repaint, now.
    void RepaintChangedRows();

  private:
    Bitmap &bitmap_;
    ImageWidget *picture_;
};

} // namespace tk
