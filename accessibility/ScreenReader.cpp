#include "ScreenReader.h"

#include <QLabel>
#include <QLineEdit>

#include "tick_rule.h"

namespace {

constexpr const char *kPictureName = "Picture";
constexpr const char *kFunction = "z = exp(−x²−y²)·cos(4x²+2y²)";

// The text of a field as a screen reader should read it: without the blanks around it.
QString Shown(const TParameterTexts &texts, TParameter field) {
    return QString::fromStdString(texts[field]).trimmed();
}

// "z = exp(−x²−y²)·cos(4x²+2y²), horizontal angle A°, vertical angle B°, distance D", or
// "z = FORMULA, ..." for a typed formula; ", grid NX x NY" after the function for another grid
// than 50 x 50; ", hidden lines removed" follows when they are, and ", the underside in blue"
// when that is drawn in kBackSideBlue (the only back colour the window offers; another is named
// by its #rrggbb).
QString DrawingOptionsText(const TFrameOptions &options) {
    if (!options.hidden) {
        return {};
    }
    QString text = QStringLiteral(", hidden lines removed");
    if (const std::optional<TRgb> &back = options.backColour) {
        text += QStringLiteral(", the underside in ") +
                (*back == kBackSideBlue
                     ? QStringLiteral("blue")
                     : QStringLiteral("#%1").arg((back->r << 16) | (back->g << 8) | back->b, 6, 16,
                                                 QLatin1Char('0')));
    }
    return text;
}

QString FunctionAndEye(const TParameterTexts &texts, std::string_view formula,
                       const TFrameOptions &options, const TGrid &grid) {
    QString function =
        formula.empty()
            ? QString::fromUtf8(kFunction)
            : QStringLiteral("z = ") +
                  QString::fromLatin1(formula.data(), static_cast<qsizetype>(formula.size()));
    if (!grid.IsDefault()) {
        function += QStringLiteral(", grid ") + QString::fromStdString(GridText(grid));
    }
    return QStringLiteral("%1, horizontal angle %2°, vertical angle %3°, distance %4%5")
        .arg(function, Shown(texts, TParameter::EditAlfa), Shown(texts, TParameter::EditBeta),
             Shown(texts, TParameter::EditD), DrawingOptionsText(options));
}

} // namespace

void NameFieldForScreenReaders(const TField &row, QLineEdit &edit, QLabel *label) {
    edit.setAccessibleName(QString::fromLatin1(row.name));
    if (label != nullptr) {
        label->setBuddy(&edit);
    }
}

void DescribeBlankPicture(QWidget &picture) {
    picture.setAccessibleName(QString::fromLatin1(kPictureName));
    // The picture takes the view's keyboard focus, as the gestures' keys act on it: a screen
    // reader then announces it, by its name and description, when the view is activated.
    picture.setFocusPolicy(Qt::StrongFocus);
    picture.setAccessibleDescription(QStringLiteral("Blank: Start draws the wire-frame of %1")
                                         .arg(QString::fromUtf8(kFunction)));
}

void DescribeFinishedPicture(QWidget &picture, const TParameterTexts &texts,
                             std::string_view formula, const TFrameOptions &options,
                             const TGrid &grid, const TSampleCount &samples,
                             const std::optional<TDrawnHeights> &heights) {
    QString drawn = FunctionAndEye(texts, formula, options, grid);
    if (heights) {
        const TRangeTexts range = RangeTexts(heights->lowest, heights->highest);
        drawn += QStringLiteral("%1, heights from %2 to %3")
                     .arg(options.axes ? QStringLiteral(", in a box with axes") : QString(),
                          QString::fromStdString(range.lo), QString::fromStdString(range.hi));
    }
    if (samples.AllUndefined()) {
        picture.setAccessibleDescription(
            QStringLiteral("Nothing drawn: the wire-frame of %1 has all %2 samples undefined")
                .arg(drawn, QString::fromStdString(GroupedDigits(samples.samples))));
    } else if (!samples.None()) {
        picture.setAccessibleDescription(QStringLiteral("Wire-frame of %1; %2, left out")
                                             .arg(drawn, QString::fromStdString(samples.Text())));
    } else {
        picture.setAccessibleDescription(QStringLiteral("Wire-frame of %1").arg(drawn));
    }
}

void DescribeStoppedPicture(QWidget &picture, const TParameterTexts &texts, std::string_view fault,
                            std::string_view formula, const TFrameOptions &options,
                            const TGrid &grid) {
    picture.setAccessibleDescription(
        QStringLiteral("Not finished: the wire-frame of %1, stopped at “%2”; the picture "
                       "shows what was drawn before the fault")
            .arg(FunctionAndEye(texts, formula, options, grid),
                 QString::fromUtf8(fault.data(), static_cast<qsizetype>(fault.size()))));
}
