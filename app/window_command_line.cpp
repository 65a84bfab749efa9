/*
 * Turns the arguments of surface3d into either an exit code or settings in the environment. Help,
 * version and usage errors yield a code, which main returns before it looks for a display.
 * Otherwise the chosen platform and display go into environment variables, so this has to run
 * before anything reads them.
 */
#include "window_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBadCommandLine = 2;

int UsageError(const QString &message) {
    std::fprintf(stderr, "surface3d: %s (see surface3d --help)\n", qPrintable(message));
    return kBadCommandLine;
}

} // namespace

std::optional<int> ReadWindowCommandLine(int argc, char **argv) {
    if (argc <= 1) {
        return std::nullopt;
    }
    // The parser's texts need an application object; it goes before the windows' one is made.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("surface3d"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SURFACE3D_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws z = exp(-x^2 - y^2) cos(4x^2 + 2y^2) as a red wire-frame in central projection,\n"
        "in a control panel and a view window. See also surface3d-render."));
    // Qt's own options take one dash ("-platform offscreen"), as Qt reads them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption platform(
        QStringLiteral("platform"),
        QStringLiteral("Qt's platform plugin for the windows (xcb, wayland, offscreen), as "
                       "QT_QPA_PLATFORM names it."),
        QStringLiteral("name"));
    const QCommandLineOption display(
        QStringLiteral("display"),
        QStringLiteral("The X display for the windows, as DISPLAY names it."),
        QStringLiteral("name"));
    parser.addOption(platform);
    parser.addOption(display);

    // parse() just returns false on an unknown option or a missing value, where process() would
    // print and exit by itself.
    if (!parser.parse(QCoreApplication::arguments())) {
        QString error = parser.errorText(); // "Unknown option 'x'."
        // UsageError adds a hint in brackets, so the full stop goes: "surface3d: Unknown option
        // 'x' (see surface3d --help)".
        if (error.endsWith(QLatin1Char('.'))) {
            error.chop(1);
        }
        return UsageError(error);
    }
    // addHelpOption() also registers --help-all, which isSet(help) does not cover.
    const bool helpAsked = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
    if (helpAsked || parser.isSet(version)) {
        // Counts the raw arguments, so "--help --version" is refused too, and the message then
        // names help.
        if (argc != 2) {
            return UsageError(
                QStringLiteral("option --%1 stands alone")
                    .arg(helpAsked ? QStringLiteral("help") : QStringLiteral("version")));
        }
        const QString text =
            helpAsked ? parser.helpText() : QStringLiteral("surface3d %1\n").arg(SURFACE3D_VERSION);
        std::fputs(qPrintable(text), stdout);
        // Output is buffered, so a full disk may show only at the flush; the exit code is then 1.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(QStringLiteral("surface3d reads no file or other argument, not \"%1\"")
                              .arg(parser.positionalArguments().constFirst()));
    }
    // Set only after every check has passed, so a usage error leaves the environment as it was. An
    // option replaces a value already set there.
    if (parser.isSet(platform)) {
        qputenv("QT_QPA_PLATFORM", parser.value(platform).toLocal8Bit());
    }
    if (parser.isSet(display)) {
        qputenv("DISPLAY", parser.value(display).toLocal8Bit());
    }
    return std::nullopt;
}
