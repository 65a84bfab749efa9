// The engine's share of one press of Start, without a window: the whole run and its parts, each
// on the default parameters (50 x 50 grid, 100 polylines of 50 points, 9800 segment ends).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "Draw3D.h"
#include "Formula.h"
#include "Frame.h"
#include "Parameters.h"
#include "SurfaceFunction.h"
#include "Sweep.h"
#include "axes_box.h"
#include "hidden_lines.h"
#include "picture_format.h"

// Every allocation of the process counted, so that a benchmark can report how many one drawing
// makes once the first has sized what the view keeps.
namespace {
std::atomic<long> allocations{0};
} // namespace

void *operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept { std::free(p); }

void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

// The default mesh as the sweep builds it: every curve's points, in drawing order.
struct Mesh {
    std::vector<std::vector<TPoint3D>> curves;
};

// Draws the default picture once and keeps each curve's points; leaves `view` set up for the
// default scale and projection.
Mesh DefaultMesh(TDraw3D &view) {
    Mesh mesh;
    TFunctionLimits limits;
    RunDrawing(kDefaultParameterTexts, view, limits, [&](int pointCount) {
        mesh.curves.emplace_back(view.Points.begin(), view.Points.begin() + pointCount);
    });
    return mesh;
}

// The samples of the default mesh as a grid: the first family's curve i holds (x_i, y_j) for
// j = 0, 1, ...; the default mesh has as many curves in each family.
struct Grid {
    std::vector<TPoint3D> samples;
    int nx = 0;
    int ny = 0;
};

Grid GridOf(const Mesh &mesh) {
    Grid grid;
    grid.nx = static_cast<int>(mesh.curves.size() / 2);
    grid.ny = static_cast<int>(mesh.curves.front().size());
    for (int i = 0; i < grid.nx; ++i) {
        const auto &curve = mesh.curves[static_cast<std::size_t>(i)];
        grid.samples.insert(grid.samples.end(), curve.begin(), curve.end());
    }
    return grid;
}

// Every segment end of the mesh, mapped to a pixel, two per segment.
std::vector<TScreenPoint> ScreenEnds(const TDraw3D &view, const Mesh &mesh) {
    std::vector<TScreenPoint> ends;
    for (const auto &curve : mesh.curves) {
        for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
            for (const TPoint3D &p : {curve[k], curve[k + 1]}) {
                TPoint3D q;
                TPlanePoint uv;
                view.CentralProject(p, q);
                view.PlaneCoords(q, uv);
                ends.push_back({view.ScreenX(uv.u), view.ScreenY(uv.v)});
            }
        }
    }
    return ends;
}

void BM_DefaultStart(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    TFunctionLimits limits;
    for (auto _ : state) {
        RunDrawing(kDefaultParameterTexts, view, limits, {});
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DefaultStart)->Unit(benchmark::kMicrosecond);

// The box alone on the default picture: its lines and its labels, laid out and drawn.
void BM_AxesBoxOnDefaultPicture(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    DrawFrame(kDefaultParameterTexts, {}, {}, view);
    const TPictureText text;
    const TBoxLimits limits{-2.5, 2.5, -2.5, 2.5, -0.444211, 1.0}; // the default samples' heights
    for (auto _ : state) {
        DrawAxesBox(view, limits, text);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_AxesBoxOnDefaultPicture)->Unit(benchmark::kMicrosecond);

// The same Start with the built-in function typed as a formula: the same mesh, sampled through
// muParser's compiled code.
void BM_DefaultStartFormula(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    TFunctionLimits limits;
    const TSurface formula = SurfaceOf(std::make_shared<TFormula>(kBuiltInFormula));
    for (auto _ : state) {
        RunDrawing(kDefaultParameterTexts, view, limits, {}, formula);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DefaultStartFormula)->Unit(benchmark::kMicrosecond);

// The default Start coloured by height: a sweep that samples for the heights' range, then the
// drawing sweep with a colour per segment, and the colour bar.
void BM_DefaultStartHeightColours(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    TFunctionLimits limits;
    TFrameOptions options;
    options.heightColours = TPalette::Viridis;
    for (auto _ : state) {
        RunDrawing(kDefaultParameterTexts, view, limits, {}, {}, options);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DefaultStartHeightColours)->Unit(benchmark::kMicrosecond);

// The default picture as a frame (the renderer's and the gestures' way): the texts checked, then
// the same reading and sweep as a Start, over the frame's own limits and sweep values; plain
// (argument 0) and with hidden lines (1). A first frame before the timing sizes what the view
// keeps; "allocations" counts those of each frame after it.
void BM_DefaultFrame(benchmark::State &state) {
    const TFrameOptions options{.hidden = state.range(0) == 1};
    TDraw3D view;
    PrepareView(view);
    DrawFrame(kDefaultParameterTexts, {}, options, view);
    const long before = allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawFrame(kDefaultParameterTexts, {}, options, view));
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.SetLabel(options.hidden ? "hidden lines" : "plain");
}

BENCHMARK(BM_DefaultFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame with the box, its ticks and its labels over the mesh (--axes), the face opened
// once beforehand as a program keeps it. Beside BM_DefaultFrame, the difference is the box's cost.
void BM_DefaultFrameWithAxes(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    const TPictureText text;
    const TFrameOptions options{.axes = true, .text = &text};
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawFrame(kDefaultParameterTexts, {}, options, view));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DefaultFrameWithAxes)->Unit(benchmark::kMicrosecond);

// The default picture as a frame on a grid of N x N steps (argument 0; 50 is the default
// grid), with the built-in function (argument 1 = 0) or it typed as a formula (1).
void BM_FrameOnGrid(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    const int steps = static_cast<int>(state.range(0));
    const TSurface surface =
        (state.range(1) == 1 ? SurfaceOf(std::make_shared<TFormula>(kBuiltInFormula)) : TSurface())
            .WithGrid({steps, steps});
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawFrame(kDefaultParameterTexts, surface, {}, view));
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = static_cast<double>(steps) * steps;
}

BENCHMARK(BM_FrameOnGrid)
    ->ArgsProduct({
        {50,   100, 200, 400, 800},
        {0, 1}
})
    ->Unit(benchmark::kMillisecond);

// The same, but every Start samples other doubles than the one before (the lower x limit
// alternates between -2.5 and the next 40-bit value below). Nothing is kept from one Start to the
// next, so this costs what BM_DefaultStart costs; it stays to show that.
void BM_DefaultStartNewLimits(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    TParameterTexts texts[2] = {kDefaultParameterTexts, kDefaultParameterTexts};
    texts[1][TParameter::EditBoundX1] = "-2.5000000001";
    std::size_t k = 0;
    TFunctionLimits limits;
    for (auto _ : state) {
        RunDrawing(texts[k++ % 2], view, limits, {});
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DefaultStartNewLimits)->Unit(benchmark::kMicrosecond);

// The 5000 samples of the default grid: both families of 50 curves of 50 points; with an
// argument of 1 through the built-in function's formula.
void BM_FunctionZ5000(benchmark::State &state) {
    TFormula formula(kBuiltInFormula);
    const bool typed = state.range(0) == 1;
    TDraw3D view;
    PrepareView(view);
    const Mesh mesh = DefaultMesh(view);
    std::vector<std::pair<Real6, Real6>> samples;
    for (const auto &curve : mesh.curves) {
        for (const TPoint3D &p : curve) {
            samples.emplace_back(Real6::FromDouble(p.x), Real6::FromDouble(p.y));
        }
    }
    for (auto _ : state) {
        for (const auto &[x, y] : samples) {
            benchmark::DoNotOptimize(typed ? formula.Z(x, y) : FunctionZ(x, y));
        }
    }
    state.counters["calls"] = static_cast<double>(samples.size());
}

BENCHMARK(BM_FunctionZ5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The default curves drawn as a Start draws them (DrawPolyline: each point projected, given plane
// coordinates and mapped once), onto an image shrunk to one pixel after the default scale and
// projection were set: every segment is then dropped by the rasteriser's first test, so what is
// timed is the projection of the mesh.
void BM_ProjectDefaultMesh(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    const Mesh mesh = DefaultMesh(view);
    std::vector<TPointArray> curves(mesh.curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c) {
        std::copy(mesh.curves[c].begin(), mesh.curves[c].end(), curves[c].begin());
    }
    view.SetImageSize(1, 1);
    std::size_t points = 0;
    for (auto _ : state) {
        points = 0;
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const auto n = static_cast<std::uint16_t>(mesh.curves[c].size());
            view.DrawPolyline(curves[c], n, 255, 0, 0);
            points += n;
        }
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(points);
}

BENCHMARK(BM_ProjectDefaultMesh)->Unit(benchmark::kMicrosecond);

// DrawLine of the precomputed pixel pairs, into a white picture.
void BM_RasteriseDefaultMesh(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    const std::vector<TScreenPoint> ends = ScreenEnds(view, DefaultMesh(view));
    for (auto _ : state) {
        for (std::size_t k = 0; k + 1 < ends.size(); k += 2) {
            view.DrawLine(ends[k], ends[k + 1], 255, 0, 0);
        }
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = static_cast<double>(ends.size() / 2);
}

BENCHMARK(BM_RasteriseDefaultMesh)->Unit(benchmark::kMicrosecond);

// The default mesh drawn as one Start draws it, into a picture cleared white: with an argument
// of 0 plainly, with 1 with hidden lines removed, the stage built from the 50 x 50 samples first
// (its buffer reused from frame to frame, as a view would keep it).
void BM_DrawDefaultMesh(benchmark::State &state) {
    const bool hiddenLines = state.range(0) == 1;
    TDraw3D view;
    PrepareView(view);
    const Mesh mesh = DefaultMesh(view);
    const Grid grid = GridOf(mesh);
    std::vector<TPointArray> curves(mesh.curves.size());
    for (std::size_t c = 0; c < curves.size(); ++c) {
        std::copy(mesh.curves[c].begin(), mesh.curves[c].end(), curves[c].begin());
    }
    THiddenLines hidden;
    for (auto _ : state) {
        view.ClearImage(kWhite, kWhite, kWhite);
        if (hiddenLines) {
            hidden.Build(HiddenViewSetupOf(view), grid.samples, grid.nx, grid.ny);
        }
        for (std::size_t c = 0; c < curves.size(); ++c) {
            const auto n = static_cast<std::uint16_t>(mesh.curves[c].size());
            if (hiddenLines) {
                view.DrawPolyline(curves[c], n, 255, 0, 0, hidden);
            } else {
                view.DrawPolyline(curves[c], n, 255, 0, 0);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(hiddenLines ? "hidden lines" : "plain");
}

BENCHMARK(BM_DrawDefaultMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Building the stage alone: the default mesh's triangles into the depth buffer, keeping the side
// seen at each pixel too when `sides` (as a back colour asks).
void BuildHiddenLines(benchmark::State &state, bool sides) {
    TDraw3D view;
    PrepareView(view);
    const Grid grid = GridOf(DefaultMesh(view));
    THiddenLines hidden;
    for (auto _ : state) {
        hidden.Build(HiddenViewSetupOf(view), grid.samples, grid.nx, grid.ny, sides);
        benchmark::ClobberMemory();
    }
}

void BM_BuildHiddenLines(benchmark::State &state) { BuildHiddenLines(state, false); }

void BM_BuildHiddenLinesWithSides(benchmark::State &state) { BuildHiddenLines(state, true); }

BENCHMARK(BM_BuildHiddenLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildHiddenLinesWithSides)->Unit(benchmark::kMicrosecond);

// The same lines zoomed in four times about the default window's centre, so that most of them
// leave the picture: with an argument of 0 those are dropped, with 1 they are cut to it.
void BM_RasteriseZoomedMesh(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    const Mesh mesh = DefaultMesh(view);
    view.SetScale(-1.175, 0.575, -1.25, -0.0825);
    const std::vector<TScreenPoint> ends = ScreenEnds(view, mesh);
    view.ClipLines = state.range(0) == 1;
    for (auto _ : state) {
        for (std::size_t k = 0; k + 1 < ends.size(); k += 2) {
            view.DrawLine(ends[k], ends[k + 1], 255, 0, 0);
        }
        benchmark::ClobberMemory();
    }
    state.counters["lines"] = static_cast<double>(ends.size() / 2);
}

BENCHMARK(BM_RasteriseZoomedMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ClearImage(benchmark::State &state) {
    TDraw3D view;
    PrepareView(view);
    for (auto _ : state) {
        view.ClearImage(kWhite, kWhite, kWhite);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ClearImage)->Unit(benchmark::kMicrosecond);

// The renderer's encoders on the default picture.
void BM_EncodeDefaultPicture(benchmark::State &state) {
    const auto format = static_cast<PictureFormat>(state.range(0));
    TDraw3D view;
    PrepareView(view);
    DrawFrame(kDefaultParameterTexts, {}, {}, view);
    const tk::Bitmap &bitmap = view.Image;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        EncodePicture(bitmap, format, [&bytes](std::span<const std::uint8_t> piece) {
            bytes += piece.size();
            benchmark::DoNotOptimize(piece.data());
        });
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetLabel(std::string(PictureFormatName(format)));
}

BENCHMARK(BM_EncodeDefaultPicture)
    ->Arg(static_cast<int>(PictureFormat::Png))
    ->Arg(static_cast<int>(PictureFormat::Ppm))
    ->Arg(static_cast<int>(PictureFormat::Gif))
    ->Unit(benchmark::kMicrosecond);

// A GIF frame of 750 x 500 pixels of `colours` colours in runs of three pixels (a picture of
// blended lines and a palette by height): the table found exactly up to 256, else reduced.
void BM_EncodeColouredGif(benchmark::State &state) {
    const auto colours = static_cast<int>(state.range(0));
    tk::Bitmap bitmap;
    bitmap.SetPixelFormat(tk::PixelFormat::Bits24);
    bitmap.SetWidth(750);
    bitmap.SetHeight(500);
    for (int row = 0; row < 500; ++row) {
        std::uint8_t *bgr = bitmap.ScanLine(row);
        for (int col = 0; col < 750; ++col, bgr += 3) {
            const int c = (col / 3 + 250 * row) % colours;
            bgr[0] = static_cast<std::uint8_t>(c);
            bgr[1] = static_cast<std::uint8_t>(c >> 8);
            bgr[2] = static_cast<std::uint8_t>(c >> 16);
        }
    }
    for (auto _ : state) {
        EncodePicture(bitmap, PictureFormat::Gif, [](std::span<const std::uint8_t> piece) {
            benchmark::DoNotOptimize(piece.data());
        });
    }
}

BENCHMARK(BM_EncodeColouredGif)->Arg(256)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
