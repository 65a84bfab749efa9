// Saving and copying the view's picture: the file dialog answered by the test, the errors shown
// as messages, and the clipboard's image.

#include <QClipboard>
#include <QColor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "PictureCommands.h"
#include "ViewGestures.h"
#include "gui_fixture.h"
#include "scratch_folder.h"

namespace {

class PictureCommands : public ProgramTest {
  protected:
    static const tk::Bitmap &Picture() { return TheView()->Image; }

    // Answers the file dialog that is open once the events are handled: `path` as if typed and
    // accepted; `then` runs between the answer and the writing.
    static void AnswerDialog(const std::string &path, const std::function<void()> &then = {}) {
        QTimer::singleShot(0, [path, then] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no file dialog";
            EXPECT_EQ(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/surface.png")),
                      true)
                << "the default name";
            dialog->selectFile(QString::fromStdString(path));
            if (then) {
                then();
            }
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted); // as typed, unchecked
        });
    }

    // Runs the save command with the dialog answered `path`.
    static void SaveAs(const std::string &path, const std::function<void()> &then = {}) {
        AnswerDialog(path, then);
        SavePictureAs(&ViewWindow(), Picture(), TheView()->Segments.get());
    }

    // The same for a name that cannot be written: after the message, the dialog is back with
    // the name kept, and is cancelled.
    void SaveAsFails(const std::string &path, const std::function<void()> &then = {}) {
        AnswerDialog(path, then);
        tk::App().SetErrorHandler([this, path](const std::string &message) {
            messages.push_back(message);
            QTimer::singleShot(0, [path] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr) << "the dialog did not come back";
                const auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(name->text().toStdString(),
                          std::filesystem::path(path).filename().string())
                    << "the name is kept";
                dialog->reject();
            });
        });
        SavePictureAs(&ViewWindow(), Picture(), TheView()->Segments.get());
        tk::App().SetErrorHandler(
            [this](const std::string &message) { messages.push_back(message); });
    }
};

TEST_F(PictureCommands, SaveWritesThePictureAndReportsWhatCannotBeWritten) {
    ThePanel()->Start_Button->click();
    ScratchFolder folder;
    const std::string saved = (folder / "view.ppm").string();
    SaveAs(saved);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(std::filesystem::file_size(saved), 15 + 3u * 750 * 500) << "a 750 x 500 PPM";

    // The dialog takes the name in a folder that exists; the folder is gone when it is written.
    std::filesystem::create_directory(folder / "gone");
    const std::string missing = (folder / "gone" / "a.png").string();
    SaveAsFails(missing, [&folder] { std::filesystem::remove(folder / "gone"); });
    const std::string wrongName = (folder / "view.jpg").string();
    SaveAsFails(wrongName);
    const std::string animation = (folder / "view.gif").string(); // the renderer's format only
    SaveAsFails(animation);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "cannot write \"" + missing + "\": No such file or directory",
                            "cannot tell the picture format of \"" + wrongName +
                                "\": the name must end in .png, .ppm, .svg or .pdf",
                            "cannot tell the picture format of \"" + animation +
                                "\": the name must end in .png, .ppm, .svg or .pdf"}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"view.ppm"}) << "nothing else written";
}

// Saving over a file keeps its permissions; one made read-only is refused with the reason and
// keeps its content, as in the renderer.
TEST_F(PictureCommands, SaveKeepsAFilesRightsAndRefusesAReadOnlyFile) {
    ThePanel()->Start_Button->click();
    ScratchFolder folder;
    const std::string kept = (folder / "kept.ppm").string();
    const std::string readOnly = (folder / "read-only.ppm").string();
    for (const auto &[path, mode] : {
             std::pair{kept,     0640},
             std::pair{readOnly, 0444}
    }) {
        std::ofstream(path) << "old";
        std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
    }
    SaveAs(kept);
    SaveAsFails(readOnly);
    EXPECT_EQ(messages,
              std::vector<std::string>{"cannot write \"" + readOnly + "\": Permission denied"});
    EXPECT_EQ(std::filesystem::file_size(kept), 15 + 3u * 750 * 500) << "a 750 x 500 PPM";
    EXPECT_EQ(std::filesystem::status(kept).permissions(),
              static_cast<std::filesystem::perms>(0640));
    std::ifstream old(readOnly);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()),
              "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kept.ppm", "read-only.ppm"}));
}

TEST_F(PictureCommands, SaveWritesTheLinesAsSvgOrPdfWhenTheViewKeepsThem) {
    ThePanel()->Start_Button->click();
    ScratchFolder folder;
    const std::string unkept = (folder / "unkept.svg").string();
    SaveAsFails(unkept);
    EXPECT_EQ(messages, std::vector<std::string>{
                            "the lines of this picture were not kept: save it as PNG or PPM"});
    messages.clear();

    TheView()->Segments = std::make_unique<TSegmentRecord>();
    ThePanel()->Start_Button->click();
    SaveAs((folder / "view.svg").string());
    SaveAs((folder / "view.pdf").string());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"view.pdf", "view.svg"}));
    std::ifstream svg(folder / "view.svg");
    const std::string text{std::istreambuf_iterator<char>(svg), std::istreambuf_iterator<char>()};
    std::size_t lines = 0;
    for (std::size_t at = text.find(" L "); at != std::string::npos;
         at = text.find(" L ", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u * 50 * 49) << "every segment of the default mesh";
    std::ifstream pdf(folder / "view.pdf");
    std::string header(5, '\0');
    pdf.read(header.data(), 5);
    EXPECT_EQ(header, "%PDF-");
}

TEST_F(PictureCommands, CopyPutsThePictureOnTheClipboard) {
    ThePanel()->Start_Button->click();
    CopyPicture(Picture());
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(750, 500));
    EXPECT_EQ(copied.pixelColor(338, 50), QColor(255, 0, 0)) << "the mesh's corner (-2.5, -2.5)";
    EXPECT_EQ(copied.pixelColor(407, 79), QColor(255, 0, 0)) << "the peak near (0, 0, 1)";
    EXPECT_EQ(copied.pixelColor(0, 0), QColor(255, 255, 255));
    // Every pixel: the colour its three bytes give, blue, green, red.
    int differing = 0;
    for (int row = 0; row < 500; ++row) {
        const std::uint8_t *line = Picture().ConstScanLine(row);
        for (int col = 0; col < 750; ++col) {
            const std::uint8_t *bgr = line + 3 * col;
            differing += copied.pixel(col, row) == qRgb(bgr[2], bgr[1], bgr[0]) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

// A white picture 5 pixels wide (rows padded from 15 to 16 bytes) with a few pixels set: the
// bitmap holds blue, green, red; the clipboard's image gives each pixel its colour.
TEST_F(PictureCommands, CopyGivesEachPixelItsColour) {
    tk::Bitmap bitmap;
    bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
    bitmap.SetWidth(5);
    bitmap.SetHeight(3);
    for (int row = 0; row < 3; ++row) {
        std::fill_n(bitmap.ScanLine(row), 15, std::uint8_t{255});
    }

    struct Row {
        const char *why;
        int col, row;
        std::uint8_t blue, green, red;
    };

    const Row kSet[] = {
        {"top-left, three different bytes",  0, 0, 0x30, 0x20, 0x10},
        {"red",                              4, 0, 0,    0,    255 },
        {"blue, last pixel of a padded row", 4, 2, 255,  0,    0   },
        {"green, the second row",            2, 1, 0,    255,  0   },
    };
    for (const Row &set : kSet) {
        std::uint8_t *pixel = bitmap.ScanLine(set.row) + 3 * set.col;
        pixel[0] = set.blue;
        pixel[1] = set.green;
        pixel[2] = set.red;
    }
    CopyPicture(bitmap);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(5, 3));
    for (const Row &set : kSet) {
        SCOPED_TRACE(set.why);
        EXPECT_EQ(copied.pixelColor(set.col, set.row), QColor(set.red, set.green, set.blue));
    }
    EXPECT_EQ(copied.pixelColor(0, 2), QColor(255, 255, 255)) << "an unset pixel stays white";
    EXPECT_EQ(copied.pixelColor(3, 1), QColor(255, 255, 255)) << "so does one beside a set one";
}

// Ctrl+S pressed in a field of the panel, the dialog cancelled: the panel is the active window
// again and the field has the focus, so that typing goes on where it was.
TEST_F(PictureCommands, CancellingTheSaveDialogGivesTheFocusBackToTheField) {
    InstallViewGestures(*ThePanel(), *TheView());
    PanelWindow().activateWindow();
    ThePanel()->EditBeta->setFocus(Qt::MouseFocusReason);
    Pump();
    ASSERT_EQ(QApplication::focusWidget(), ThePanel()->EditBeta);
    bool dialogShown = false;
    QTimer::singleShot(0, [&dialogShown] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog";
        dialogShown = true;
        dialog->reject();
    });
    QTest::keyClick(ThePanel()->EditBeta, Qt::Key_S, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(QApplication::activeWindow(), &PanelWindow());
    EXPECT_EQ(QApplication::focusWidget(), ThePanel()->EditBeta);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(ThePanel()->EditBeta->text().toStdString(), "305") << "typing goes on there";
}

} // namespace
