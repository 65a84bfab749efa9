// surface3d-render's SVG and PDF: the SVG holds exactly the lines the bitmap draws, each end
// where the projection put it before rounding (found here without the view's record, from the
// mesh projected point by point), an independent SVG and PDF renderer puts red ink where the
// bitmap's red pixels are, the SVG is 750 x 500 px and the PDF one 750 x 500 pt page, and the
// same picture gives the same bytes every time.

#include <cmath>
#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

#include "Formula.h"
#include "SurfaceFunction.h"
#include "extended.h"
#include "render_fixture.h"

namespace {

using namespace render_test;

// A line as the SVG holds it: its ends on the page, in pixels.
struct Line {
    TScreenPosition from;
    TScreenPosition to;

    bool operator==(const Line &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Line &line) {
    return out << std::setprecision(17) << "(" << line.from.x << ", " << line.from.y << ") -> ("
               << line.to.x << ", " << line.to.y << ")";
}

// The SVG's lines in order: each subpath "M x y L x y" read back as it is written.
std::vector<Line> SvgLines(const std::string &svg) {
    std::vector<Line> lines;
    for (std::size_t at = svg.find("M "); at != std::string::npos; at = svg.find("M ", at + 1)) {
        std::istringstream subpath(svg.substr(at + 2, 120));
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string l;
        if (subpath >> x1 >> y1 >> l >> x2 >> y2 && l == "L") {
            lines.push_back({
                {x1, y1},
                {x2, y2}
            });
        }
    }
    return lines;
}

// The sweep's sample values over [lower, upper]: 50 steps of (upper - lower) * 0.02, each value
// the one before plus the step, rounded once; one value when the step is zero.
std::vector<double> Samples(double lower, double upper) {
    const double step = ext::ToDouble(ext::Mul(ext::Sub(upper, lower), 0.02L));
    std::vector<double> values;
    double value = lower;
    do {
        values.push_back(value);
        value = ext::ToDouble(ext::Add(value, step));
    } while (value <= upper && step != 0.0 && values.size() < kPointCapacity);
    return values;
}

// The lines the bitmap draws for `texts`, found without the view's record: a Start sets the
// engine up, then every curve of the mesh (constant x, then constant y) is projected point by
// point with the engine's public steps; a segment is drawn when both ends' pixels are on the
// bitmap, and drawing ends at the first point whose z or projection faults (a curve's z values
// all come before its first segment). Each end is where the viewport mapping puts the point
// before rounding (u ScaleX + OffsetX across, OffsetY - v ScaleY down, in extended precision),
// half a pixel on so that a whole pixel's position is its centre.
std::vector<Line> MeshLines(const TParameterTexts &texts) {
    TDraw3D view;
    TFunctionLimits limits;
    PrepareView(view);
    try {
        RunDrawing(texts, view, limits, {});
    } catch (const FloatFault &) {
    }

    struct End {
        TScreenPoint pixel;
        TScreenPosition onPage;
    };

    const auto endOf = [&view](const TPoint3D &p) {
        TPoint3D q;
        view.CentralProject(p, q);
        TPlanePoint uv;
        view.PlaneCoords(q, uv);
        const auto x =
            static_cast<double>(static_cast<long double>(view.ScaleX) * uv.u + view.OffsetX);
        const auto y =
            static_cast<double>(view.OffsetY - static_cast<long double>(view.ScaleY) * uv.v);
        return End{
            {view.ScreenX(uv.u), view.ScreenY(uv.v)},
            {x + 0.5,            y + 0.5           }
        };
    };
    const auto inside = [](TScreenPoint p) {
        return p.x >= 0 && p.x < kViewWidth && p.y >= 0 && p.y < kViewHeight;
    };
    const std::vector<double> xs = Samples(limits.BoundX1, limits.BoundX2);
    const std::vector<double> ys = Samples(limits.BoundY1, limits.BoundY2);
    std::vector<Line> lines;
    try {
        for (const bool outerIsX : {true, false}) {
            for (const double outer : outerIsX ? xs : ys) {
                std::vector<TPoint3D> curve;
                for (const double inner : outerIsX ? ys : xs) {
                    const double x = outerIsX ? outer : inner;
                    const double y = outerIsX ? inner : outer;
                    curve.push_back(
                        {x, y, FunctionZ(Real6::FromDouble(x), Real6::FromDouble(y)).ToDouble()});
                }
                for (std::size_t i = 1; i < curve.size(); ++i) {
                    const End from = endOf(curve[i - 1]);
                    const End to = endOf(curve[i]);
                    if (inside(from.pixel) && inside(to.pixel)) {
                        lines.push_back({from.onPage, to.onPage});
                    }
                }
            }
        }
    } catch (const FloatFault &) {
    }
    return lines;
}

struct VectorRow {
    const char *why;
    TParameterTexts texts;
    int exitCode;
    bool hidden = false; // --hidden: each line's visible pieces
};

const VectorRow kVectorRows[] = {
    {"defaults: the whole mesh on the bitmap",       kDefaultParameterTexts,                 0, false},
    {"a narrow window: the segments off it dropped",
     Texts({{TParameter::EditX1, "-1"},
            {TParameter::EditX2, "1"},
            {TParameter::EditY1, "-1"},
            {TParameter::EditY2, "0.33"}}),
     0,                                                                                         false},
    {"a fault half-way: the lines up to it",         Texts({{TParameter::EditD, "0.5"}}),    1, false},
    {"hidden lines: the visible pieces",             kDefaultParameterTexts,                 0, true },
    {"hidden lines from below",                      Texts({{TParameter::EditBeta, "-25"}}), 0, true },
    {"hidden lines, a fault half-way",               Texts({{TParameter::EditD, "0.5"}}),    1, true },
};

TEST(VectorOutput, SvgHoldsTheLinesTheBitmapDraws) {
    for (const VectorRow &row : kVectorRows) {
        if (row.hidden) {
            continue; // pieces of the lines: rasterised against the bitmap below
        }
        SCOPED_TRACE(row.why);
        const std::vector<Line> expected = MeshLines(row.texts);
        ScratchFolder folder;
        std::vector<std::string> args = OptionsFor(row.texts);
        args.push_back(folder / "p.svg");
        const Outcome outcome = RunProgram(args);
        EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err;
        const std::vector<Line> lines = SvgLines(ReadFile(folder / "p.svg"));
        EXPECT_EQ(lines.size(), expected.size());
        const auto differ =
            std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end());
        if (differ.first != lines.end() && differ.second != expected.end()) {
            ADD_FAILURE() << "line " << differ.first - lines.begin() << ": " << *differ.first
                          << ", drawn " << *differ.second;
        }
        if (row.exitCode == 0 && row.texts == kDefaultParameterTexts) {
            EXPECT_EQ(lines.size(), 2u * 50 * 49) << "100 curves of 50 points";
        } else {
            EXPECT_GT(lines.size(), 0u);
            EXPECT_LT(lines.size(), 2u * 50 * 49);
        }
    }
}

bool Red(const Picture &picture, int x, int y) {
    const std::uint8_t *p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return p[0] != kWhite || p[1] != kWhite || p[2] != kWhite;
}

// A pixel of the rendered SVG with ink on it: at least a third of a red line's colour.
bool Ink(const Picture &picture, int x, int y) {
    return picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x) + 1] < 170;
}

// The share of the pixels marked in `a` that have a pixel marked in `b` at most one pixel away.
template <class A, class B> double ShareNear(A a, B b) {
    int marked = 0;
    int near = 0;
    for (int y = 0; y < kViewHeight; ++y) {
        for (int x = 0; x < kViewWidth; ++x) {
            if (!a(x, y)) {
                continue;
            }
            ++marked;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    found = nx >= 0 && nx < kViewWidth && ny >= 0 && ny < kViewHeight && b(nx, ny);
                }
            }
            near += found ? 1 : 0;
        }
    }
    return marked == 0 ? 0.0 : static_cast<double>(near) / marked;
}

// A pixel inked in the line's colour: red, lighter towards white at the edges (255, g, g).
bool RedInk(const Picture &picture, int x, int y) {
    const std::uint8_t *p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return p[0] >= 250 && std::abs(p[1] - p[2]) <= 2;
}

// How an independent renderer turns a vector file into a 750 x 500 PNG at one pixel a point.
struct RasterRow {
    const char *format; // the file's extension
    std::vector<std::string> (*command)(const std::string &file, const std::string &png);
};

const RasterRow kRasterRows[] = {
    {"svg",
     [](const std::string &file,            const std::string &png) -> std::vector<std::string> {
         return {"rsvg-convert",
                 "--width=750",
                 "--height=500",
                 "--background-color=white",
                 "--output",
                 png,
                 file};
     }           },
    {"pdf", // pdftoppm adds ".png" to the name it is given
     [](const std::string &file, const std::string &png) -> std::vector<std::string> {
         return {
             "pdftoppm", "-r", "72", "-png", "-singlefile", file, png.substr(0, png.size() - 4)};
     }},
};

TEST(VectorOutput, SvgAndPdfRenderersInkTheBitmapsRedPixelsInRed) {
    for (const RasterRow &raster : kRasterRows) {
        for (const VectorRow &row : kVectorRows) {
            SCOPED_TRACE(std::string(raster.format) + ": " + row.why);
            ScratchFolder folder;
            const std::string file = folder / (std::string("p.") + raster.format);
            std::vector<std::string> args = OptionsFor(row.texts);
            if (row.hidden) {
                args.emplace_back("--hidden");
            }
            args.push_back(file);
            ASSERT_EQ(RunProgram(args).exitCode, row.exitCode);
            const Outcome rendered = RunCommand(raster.command(file, folder / "raster.png"));
            ASSERT_EQ(rendered.exitCode, 0)
                << "rsvg-convert (librsvg2-bin) or pdftoppm (poppler-utils): " << rendered.err;
            const Picture vector = DecodePng(folder / "raster.png");
            ASSERT_EQ(vector.width, kViewWidth);
            ASSERT_EQ(vector.height, kViewHeight);
            const Picture bitmap =
                EnginePicture(row.texts, nullptr, kDefaultPictureSize, {.hidden = row.hidden});
            const auto red = [&bitmap](int x, int y) { return Red(bitmap, x, y); };
            const auto ink = [&vector](int x, int y) { return Ink(vector, x, y); };
            EXPECT_GE(ShareNear(red, ink), 0.99) << "red pixels with ink within one pixel";
            EXPECT_GE(ShareNear(ink, red), 0.99) << "ink with a red pixel within one pixel";
            int otherColour = 0;
            for (int y = 0; y < kViewHeight; ++y) {
                for (int x = 0; x < kViewWidth; ++x) {
                    otherColour += Ink(vector, x, y) && !RedInk(vector, x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(otherColour, 0) << "inked pixels in another colour than red";
        }
    }
}

// A pixel inked in the back colour #1f77b4, lighter towards white at the edges: its blue well
// above its red.
bool BlueInk(const Picture &picture, int x, int y) {
    const std::uint8_t *p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return Ink(picture, x, y) && p[2] >= p[0] + 40;
}

bool Coloured(const Picture &picture, int x, int y, std::uint8_t r, std::uint8_t g,
              std::uint8_t b) {
    const std::uint8_t *p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
    return p[0] == r && p[1] == g && p[2] == b;
}

// With the back side, the bitmap's red pixels and its blue ones each lie where the SVG and the
// PDF ink that colour, and the other way round: the vector files split the lines where the bitmap
// changes colour. A colour of fewer than 1000 pixels (a few pixels by a fold) is only counted:
// pieces of a pixel or two are drawn over by their neighbours' ends in a vector file; for the
// same reason 3 % of a colour's pixels, where the two colours meet, may lack its ink near.
TEST(VectorOutput, SvgAndPdfRenderersInkTheBacksidePixelsInTheBackColour) {
    struct Row {
        const char *why;
        const char *function;
        TParameterTexts texts;
        bool redShows;
        bool blueShows;
    };

    const Row rows[] = {
        {"a saddle: both sides",           "x^2-y^2",
         Texts({{TParameter::EditBeta, "20"}, {TParameter::EditD, "8"}}),     true,  true },
        {"a bowl from below: its outside", "x^2+y^2",
         Texts({{TParameter::EditBeta, "-80"}, {TParameter::EditD, "10"}}),   false, true },
        {"the default surface",            nullptr,   kDefaultParameterTexts, true,  false},
    };
    for (const RasterRow &raster : kRasterRows) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(raster.format) + ": " + row.why);
            ScratchFolder folder;
            const std::string file = folder / (std::string("p.") + raster.format);
            std::vector<std::string> args = OptionsFor(row.texts);
            if (row.function != nullptr) {
                args.insert(args.end(), {"--function", row.function});
            }
            args.insert(args.end(), {"--hidden", "--back-colour=#1f77b4", file});
            ASSERT_EQ(RunProgram(args).exitCode, 0);
            const Outcome rendered = RunCommand(raster.command(file, folder / "raster.png"));
            ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
            const Picture vector = DecodePng(folder / "raster.png");
            std::optional<TFormula> formula;
            if (row.function != nullptr) {
                formula.emplace(row.function);
            }
            const Picture bitmap =
                EnginePicture(row.texts, formula ? &*formula : nullptr, kDefaultPictureSize,
                              {
                                  .hidden = true, .backColour = TRgb{31, 119, 180}
            });
            const auto red = [&](int x, int y) { return Coloured(bitmap, x, y, 255, 0, 0); };
            const auto blue = [&](int x, int y) { return Coloured(bitmap, x, y, 31, 119, 180); };
            const auto redInk = [&](int x, int y) {
                return Ink(vector, x, y) && RedInk(vector, x, y);
            };
            const auto blueInk = [&](int x, int y) { return BlueInk(vector, x, y); };
            int reds = 0;
            int blues = 0;
            for (int y = 0; y < kViewHeight; ++y) {
                for (int x = 0; x < kViewWidth; ++x) {
                    reds += red(x, y) ? 1 : 0;
                    blues += blue(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(reds > 1000, row.redShows) << reds << " red pixels";
            EXPECT_EQ(blues > 1000, row.blueShows) << blues << " blue pixels";
            if (row.blueShows) {
                EXPECT_GE(ShareNear(blue, blueInk), 0.97) << "blue pixels with blue ink near";
                EXPECT_GE(ShareNear(blueInk, blue), 0.97) << "blue ink with a blue pixel near";
            }
            if (row.redShows) {
                EXPECT_GE(ShareNear(red, redInk), 0.97) << "red pixels with red ink near";
                EXPECT_GE(ShareNear(redInk, red), 0.97) << "red ink with a red pixel near";
            }
        }
    }
}

// The value pdfinfo gives for `name` ("Pages"), without the blanks it pads it with:
// "Pages:          1" -> "1".
std::string PdfInfoValue(const std::string &info, std::string_view name) {
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
            const std::size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

TEST(VectorOutput, PdfIsOnePageOf750By500Points) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram({folder / "p.pdf"}).exitCode, 0);
    const Outcome info = RunCommand({"pdfinfo", folder / "p.pdf"});
    ASSERT_EQ(info.exitCode, 0) << "pdfinfo (poppler-utils): " << info.err;
    EXPECT_EQ(PdfInfoValue(info.out, "Pages"), "1") << info.out;
    EXPECT_TRUE(PdfInfoValue(info.out, "Page size").starts_with("750 x 500 pts")) << info.out;
}

// The page is the picture's size, a unit a pixel: an SVG renderer left to choose opens the SVG at
// that many pixels, and the PDF's page has that many points.
TEST(VectorOutput, ThePageIsThePicturesSizeInPixels) {
    struct Row {
        const char *why;
        const char *size;
        int width;
        int height;
    };

    const Row rows[] = {
        {"the start-up size", "750x500", 750, 500},
        {"the smallest",      "16x16",   16,  16 },
        {"wider than high",   "320x200", 320, 200},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        ScratchFolder folder;
        ASSERT_EQ(RunProgram({"--size", row.size, folder / "p.svg"}).exitCode, 0);
        ASSERT_EQ(RunProgram({"--size", row.size, folder / "p.pdf"}).exitCode, 0);
        const std::string w = std::to_string(row.width);
        const std::string h = std::to_string(row.height);
        const std::string svg = ReadFile(folder / "p.svg");
        EXPECT_NE(svg.find("width=\"" + w + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + " " +
                           h + "\""),
                  std::string::npos)
            << svg.substr(0, 300);
        const Outcome rendered =
            RunCommand({"rsvg-convert", "--output", folder / "r.png", folder / "p.svg"});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        const Picture opened = DecodePng(folder / "r.png");
        EXPECT_EQ(opened.width, row.width);
        EXPECT_EQ(opened.height, row.height);
        const Outcome info = RunCommand({"pdfinfo", folder / "p.pdf"});
        EXPECT_EQ(PdfInfoValue(info.out, "Pages"), "1") << info.out;
        EXPECT_TRUE(PdfInfoValue(info.out, "Page size").starts_with(w + " x " + h + " pts"))
            << info.out;
    }
}

} // namespace

namespace {

// The bytes the renderer writes for `args` plus `name` (in a folder of its own).
std::string RenderedBytes(std::vector<std::string> args, const std::string &name) {
    ScratchFolder folder;
    args.push_back(folder / name);
    const Outcome outcome = RunProgram(args);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    return ReadFile(folder / name);
}

TEST(VectorOutput, ThePdfIsDatedSourceDateEpochAndOtherwiseNow) {
    ScratchFolder folder;
    const std::string pdf = folder / "p.pdf";
    const auto dateOf = [&pdf](const char *epoch) {
        std::vector<std::string> run{"env"};
        if (epoch == nullptr) {
            run.insert(run.end(), {"-u", "SOURCE_DATE_EPOCH"});
        } else {
            run.push_back(std::string("SOURCE_DATE_EPOCH=") + epoch);
        }
        run.insert(run.end(), {SURFACE3D_RENDER_PATH, pdf});
        EXPECT_EQ(RunCommand(run).exitCode, 0);
        const Outcome info = RunCommand({"pdfinfo", "-isodates", pdf});
        const std::size_t at = info.out.find("CreationDate:");
        const std::size_t start = info.out.find_first_not_of(' ', at + 13);
        return at == std::string::npos ? ""
                                       : info.out.substr(start, info.out.find('\n', at) - start);
    };
    EXPECT_EQ(dateOf("1700000000"), "2023-11-14T22:13:20Z");
    EXPECT_EQ(dateOf("0"), "1970-01-01T00:00:00Z");
    const std::string now = dateOf(nullptr);
    EXPECT_TRUE(now.starts_with("20") && now != "2023-11-14T22:13:20Z") << now;
}

TEST(VectorOutput, TheSamePictureGivesTheSameBytesInEveryFormat) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    for (const char *name : {"p.png", "p.ppm", "p.svg", "p.pdf", "p.gif"}) {
        SCOPED_TRACE(name);
        const std::string first = RenderedBytes({"--alfa=60"}, name);
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(RenderedBytes({"--alfa=60"}, name), first) << "another process";
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
}

} // namespace
