// The image control on the screen: every pixel of its bitmap in its own colour, whether the
// rows are padded or end exactly at the bitmap's last byte, and for a repaint of part of a row.

#include <QImage>
#include <QWidget>

#include "gui_fixture.h"

namespace {

using ImageWidget = ProgramTest;

// A colour of its own for each pixel: blue from the column, green from the row, red from both.
QRgb ColourAt(int col, int row) {
    return qRgb((col * 37 + row * 11) & 0xff, row * 29 & 0xff, col * 53 & 0xff);
}

TEST_F(ImageWidget, ShowsEveryPixelInItsColour) {
    struct Case {
        int width;
        int firstColumn; // of the part repainted
        const char *why;
    };

    const Case cases[] = {
        {5, 0, "rows of 15 bytes padded to 16"                            },
        {4, 0, "rows of 12 bytes: the last pixel ends the bitmap's memory"},
        {4, 1, "a repaint that starts inside a row and runs to its end"   },
        {1, 0, "one pixel a row"                                          },
    };
    constexpr int kHeight = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        tk::Bitmap &bitmap = TheView()->Image;
        bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
        bitmap.SetWidth(c.width);
        bitmap.SetHeight(kHeight);
        for (int row = 0; row < kHeight; ++row) {
            std::uint8_t *line = bitmap.ScanLine(row);
            for (int col = 0; col < c.width; ++col) {
                const QRgb colour = ColourAt(col, row);
                line[3 * col] = static_cast<std::uint8_t>(qBlue(colour));
                line[3 * col + 1] = static_cast<std::uint8_t>(qGreen(colour));
                line[3 * col + 2] = static_cast<std::uint8_t>(qRed(colour));
            }
        }
        QWidget *widget = (&ViewWindow().Picture());
        ASSERT_NE(widget, nullptr);
        const QImage shown =
            widget->grab(QRect(c.firstColumn, 0, c.width - c.firstColumn, kHeight)).toImage();
        for (int row = 0; row < kHeight; ++row) {
            for (int col = c.firstColumn; col < c.width; ++col) {
                EXPECT_EQ(shown.pixel(col - c.firstColumn, row), ColourAt(col, row))
                    << "column " << col << ", row " << row;
            }
        }
    }
}

} // namespace
