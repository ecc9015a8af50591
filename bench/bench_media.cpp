// The cube turn's frame and the replay movie's export.
#include "game/play/CubeTransition.h"
#include "media/MovieWriter.h"

#include "BenchSupport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

PicturePtr fieldPicture(int seed)
{
    PicturePtr pic = Picture::create(500, 400);
    QImage &image = pic->mutableImage();
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x)
            image.setPixel(x, y, qRgb((x + seed) % 256, (y * 3 + seed) % 256, (x ^ y) % 256));
    return pic;
}

// One frame of the turn: both 500 x 400 faces in view, smooth transformation.
void BM_CubeFrame(benchmark::State &state)
{
    Scene3D view;
    view.smoothTransformation = true;
    Mod3D cube(view);
    const PicturePtr from = fieldPicture(0), to = fieldPicture(99);
    cube.SetFrontFace(from);
    const int direction = int(state.range(0));
    // Set up the turn once (the clock runs out at once), then pose per frame.
    cube.Run(from, to, direction, true, 0.0);
    double degrees = 1.0;
    QImage frame;
    for (auto _ : state) {
        Mod3D::pose(*cube.FaceObject, *cube.SideObject, direction, true, degrees, 500, 400);
        view.render(frame);
        benchmark::DoNotOptimize(frame.constBits());
        degrees += 7.0;
        if (degrees >= 90.0)
            degrees -= 89.0;
    }
}
BENCHMARK(BM_CubeFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// A 400-position replay written as a 500 x 400, 40 fps movie with the first
// (preferred) encoder: frames are drawn as the export draws them, field then ball.
void BM_MovieExport400(benchmark::State &state)
{
    QTemporaryDir dir;
    const PicturePtr field = fieldPicture(7);
    const QString encoder = MovieWriter::availableEncoders().value(0).name;
    state.SetLabel(encoder.toStdString());
    for (auto _ : state) {
        MovieWriter writer;
        if (!writer.create(dir.filePath("bench.mov")) || !writer.addVideoTrack(500, 400, 40.0)
            || !writer.setCompression(encoder)) {
            state.SkipWithError(writer.errorString().toStdString().c_str());
            return;
        }
        QImage frame(500, 400, QImage::Format_RGB32);
        for (int i = 0; i < 400; ++i) {
            QPainter painter(&frame);
            painter.drawImage(0, 0, field->image());
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPointF(20 + i * 1.1, 200 + (i % 50)), 5, 5);
            painter.end();
            if (!writer.appendFrame(frame)) {
                state.SkipWithError(writer.errorString().toStdString().c_str());
                return;
            }
        }
        if (!writer.finish()) {
            state.SkipWithError(writer.errorString().toStdString().c_str());
            return;
        }
    }
}
BENCHMARK(BM_MovieExport400)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks<QGuiApplication>(argc, argv);
}
