#pragma once
// A window that shows a bitmap, as Qt's image viewers do: the scroll area of a Window holding a
// panel of the bitmap's size with a raised bevel one pixel wide, and the picture painted just
// inside the bevel (its last row and column lie under it). The panel has the bitmap's size: a
// smaller window scrolls, a larger one shows its background beside it. The owner that lets the
// picture follow the window is told each new client size (OnClientResized), gives the bitmap
// that size and calls FitToBitmap().
//
// The bitmap stays its owner's; the window reads it when it paints. Whoever writes rows into it
// calls RepaintChangedRows() to show them now.

#include <QWidget>
#include <functional>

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

    // Gives the panel and the picture the bitmap's size as it is now, and shows all of it.
    void FitToBitmap();

    // The client area without scroll bars: what a picture that follows the window takes, whether
    // or not bars stand in it now (a picture larger than the window shows them).
    QSize ClientSize() const { return maximumViewportSize(); }

    // Told the client size whenever the window's size changes.
    std::function<void(int width, int height)> OnClientResized;

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    Bitmap &bitmap_;
    ImageWidget *picture_;
};

} // namespace tk
