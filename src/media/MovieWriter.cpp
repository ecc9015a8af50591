#include "media/MovieWriter.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

struct Candidate
{
    const char *name;
    const char *title;
};

// Software encoders worth offering for a ".mov", best first.
constexpr Candidate kCandidates[] = {
    {"libx264", "H.264"},
    {"libopenh264", "H.264"},
    {"mpeg4", "MPEG-4 Video"},
    {"mjpeg", "Motion JPEG"},
    {"png", "PNG"},
    {"qtrle", "QuickTime Animation"},
    {"prores_ks", "Apple ProRes"},
};

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0)
        return QStringLiteral("error %1").arg(code);
    return QString::fromLocal8Bit(text);
}

void quietLogs()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

const AVOutputFormat *movFormat()
{
    return av_guess_format("mov", nullptr, nullptr);
}

std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

AVPixelFormat pixelFormatFor(const AVCodec *codec)
{
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    auto supports = [codec](AVPixelFormat wanted) {
        for (const AVPixelFormat *f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
            if (*f == wanted)
                return true;
        return false;
    };
    const AVPixelFormat preferred[] = {
        codec->id == AV_CODEC_ID_MJPEG ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P,
        AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGB24};
    for (AVPixelFormat f : preferred)
        if (supports(f))
            return f;
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, AV_PIX_FMT_RGB32, 0, nullptr);
}

bool usableForMov(const AVCodec *codec)
{
    const AVOutputFormat *mov = movFormat();
    return codec && mov && av_codec_is_encoder(codec) && codec->type == AVMEDIA_TYPE_VIDEO
           && !(codec->capabilities & (AV_CODEC_CAP_EXPERIMENTAL | AV_CODEC_CAP_HARDWARE))
           && avformat_query_codec(mov, codec->id, FF_COMPLIANCE_NORMAL) == 1;
}

// An opened encoder for width x height at `rate`, or nullptr with `error` set.
AVCodecContext *openEncoder(const AVCodec *codec, int width, int height, AVRational rate, bool globalHeader,
                            QString *error)
{
    AVCodecContext *context = avcodec_alloc_context3(codec);
    if (!context) {
        *error = QStringLiteral("Out of memory for the video encoder.");
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->time_base = av_inv_q(rate);
    context->framerate = rate;
    context->sample_aspect_ratio = AVRational{1, 1};
    context->pix_fmt = pixelFormatFor(codec);
    // H.264 at this size is quickest on one thread (no hand-over between
    // frame threads, no stall when the machine is busy); the intra-only
    // encoders (PNG, ProRes, ...) gain from a thread per core.
    context->thread_count = codec->id == AV_CODEC_ID_H264 ? 1 : 0;
    if (globalHeader)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary *options = nullptr;
    const QByteArray name(codec->name);
    if (name == "libx264") {
        av_dict_set(&options, "preset", "superfast", 0);
        av_dict_set(&options, "crf", "20", 0);
    } else if (codec->id == AV_CODEC_ID_MPEG4 || codec->id == AV_CODEC_ID_MJPEG) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * 3;
    }
    const int opened = avcodec_open2(context, codec, &options);
    av_dict_free(&options);
    if (opened < 0) {
        *error = QStringLiteral("The %1 encoder cannot start: %2").arg(QString::fromLatin1(codec->name), avError(opened));
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

const QList<MovieEncoder> &probedEncoders()
{
    static QList<MovieEncoder> encoders;
    static std::once_flag once;
    std::call_once(once, [] {
        quietLogs();
        const AVOutputFormat *mov = movFormat();
        if (!mov)
            return;
        for (const Candidate &candidate : kCandidates) {
            const AVCodec *codec = avcodec_find_encoder_by_name(candidate.name);
            if (!usableForMov(codec))
                continue;
            QString error;
            AVCodecContext *trial = openEncoder(codec, 64, 64, AVRational{25, 1},
                                                mov->flags & AVFMT_GLOBALHEADER, &error);
            if (!trial)
                continue;
            avcodec_free_context(&trial);
            encoders.append({QString::fromLatin1(candidate.name),
                             QStringLiteral("%1 (%2)").arg(QString::fromLatin1(candidate.title),
                                                           QString::fromLatin1(candidate.name))});
        }
    });
    return encoders;
}

} // namespace

struct MovieWriter::State
{
    enum class Stage { Idle, Created, Track, Encoding };
    Stage stage = Stage::Idle;
    QString target;
    QString temporary;
    QString error;
    AVFormatContext *format = nullptr;
    AVStream *stream = nullptr;
    AVCodecContext *encoder = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    int frames = 0;

    // Frees everything FFmpeg holds; the temporary file stays on disk.
    void release()
    {
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
        avcodec_free_context(&encoder);
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    void discard()
    {
        release();
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        temporary.clear();
        stage = Stage::Idle;
    }

    bool fail(const QString &message)
    {
        error = message;
        discard();
        return false;
    }

    bool refuse(const QString &message)
    {
        error = message;
        return false;
    }

    // Sends one frame (nullptr: the end) and writes every packet that comes out.
    bool encode(const AVFrame *input)
    {
        int result = avcodec_send_frame(encoder, input);
        if (result < 0)
            return fail(QStringLiteral("The video encoder refused a frame: %1").arg(avError(result)));
        for (;;) {
            result = avcodec_receive_packet(encoder, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return fail(QStringLiteral("The video encoder failed: %1").arg(avError(result)));
            // One packet is one frame; without a duration the last frame would be lost.
            packet->duration = 1;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            if (result < 0)
                return fail(QStringLiteral("Could not write the movie: %1").arg(avError(result)));
        }
    }
};

MovieWriter::MovieWriter()
    : d(std::make_unique<State>())
{
}

MovieWriter::~MovieWriter()
{
    cancel();
}

bool MovieWriter::isAvailable()
{
    return movFormat() != nullptr && !probedEncoders().isEmpty();
}

QList<MovieEncoder> MovieWriter::availableEncoders()
{
    return probedEncoders();
}

bool MovieWriter::create(const QString &path)
{
    quietLogs();
    if (d->stage != State::Stage::Idle)
        return d->refuse(QStringLiteral("A movie is already being written."));
    d->error.clear();
    d->frames = 0;
    if (path.isEmpty())
        return d->fail(QStringLiteral("No file name was given for the movie."));
    const QFileInfo info(path);
    if (info.isDir())
        return d->fail(QStringLiteral("\"%1\" is a folder.").arg(info.fileName()));
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return d->fail(QStringLiteral("The folder \"%1\" does not exist.").arg(folder.path()));
    const AVOutputFormat *mov = movFormat();
    if (!mov)
        return d->fail(QStringLiteral("This FFmpeg cannot write QuickTime movies."));

    QTemporaryFile reserve(folder.filePath(QStringLiteral(".%1.XXXXXX.part").arg(info.fileName())));
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return d->fail(QStringLiteral("Could not create the movie file: %1").arg(reserve.errorString()));
    d->temporary = reserve.fileName();
    // The work file becomes the movie: give it the permissions of the file it
    // replaces, or the usual ones of a new document (not the work file's 0600).
    reserve.setPermissions(info.exists() ? info.permissions()
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                               | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    reserve.close();
    d->target = info.absoluteFilePath();

    const QByteArray url = "file:" + QFile::encodeName(d->temporary);
    int result = avformat_alloc_output_context2(&d->format, mov, nullptr, url.constData());
    if (result < 0 || !d->format)
        return d->fail(QStringLiteral("Could not set up the movie: %1").arg(avError(result)));
    result = avio_open(&d->format->pb, url.constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        return d->fail(QStringLiteral("Could not open the movie file: %1").arg(avError(result)));
    d->stage = State::Stage::Created;
    return true;
}

bool MovieWriter::addVideoTrack(int width, int height, double framesPerSecond)
{
    if (d->stage != State::Stage::Created)
        return d->refuse(QStringLiteral("The movie cannot take a video track now."));
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        return d->fail(QStringLiteral("A video track of %1 x %2 pixels is not possible.").arg(width).arg(height));
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0.0 || framesPerSecond > 1000.0)
        return d->fail(QStringLiteral("A frame rate of %1 is not possible.").arg(framesPerSecond));
    d->stream = avformat_new_stream(d->format, nullptr);
    if (!d->stream)
        return d->fail(QStringLiteral("Could not add the video track."));
    d->width = width;
    d->height = height;
    d->rate = av_d2q(framesPerSecond, 100000);
    d->stage = State::Stage::Track;
    return true;
}

bool MovieWriter::setCompression(const QString &encoderName)
{
    if (d->stage != State::Stage::Track)
        return d->refuse(QStringLiteral("The movie's compression cannot be chosen now."));
    const AVCodec *codec = avcodec_find_encoder_by_name(encoderName.toLatin1().constData());
    if (!usableForMov(codec))
        return d->fail(QStringLiteral("The %1 encoder is not available for QuickTime movies.").arg(encoderName));

    QString error;
    d->encoder = openEncoder(codec, d->width, d->height, d->rate,
                             d->format->oformat->flags & AVFMT_GLOBALHEADER, &error);
    if (!d->encoder)
        return d->fail(error);
    int result = avcodec_parameters_from_context(d->stream->codecpar, d->encoder);
    if (result < 0)
        return d->fail(QStringLiteral("Could not describe the video track: %1").arg(avError(result)));
    d->stream->time_base = d->encoder->time_base;
    d->stream->avg_frame_rate = d->rate;
    d->stream->r_frame_rate = d->rate;
    result = avformat_write_header(d->format, nullptr);
    if (result < 0)
        return d->fail(QStringLiteral("Could not write the movie header: %1").arg(avError(result)));

    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->frame || !d->packet)
        return d->fail(QStringLiteral("Out of memory for the movie."));
    d->frame->format = d->encoder->pix_fmt;
    d->frame->width = d->width;
    d->frame->height = d->height;
    result = av_frame_get_buffer(d->frame, 0);
    if (result < 0)
        return d->fail(QStringLiteral("Out of memory for the movie: %1").arg(avError(result)));
    d->stage = State::Stage::Encoding;
    return true;
}

bool MovieWriter::chooseCompression()
{
    if (d->stage != State::Stage::Track)
        return d->refuse(QStringLiteral("The movie's compression cannot be chosen now."));
    const QList<MovieEncoder> encoders = availableEncoders();
    if (encoders.isEmpty())
        return d->fail(QStringLiteral("No video encoder is available."));
    QStringList items;
    for (const MovieEncoder &encoder : encoders)
        items << encoder.description;
    const int chosen = Dialogs::instance().choose(QStringLiteral("Compression Settings"),
                                                  QStringLiteral("Compression:"), items, 0);
    if (chosen < 0 || chosen >= encoders.size()) {
        d->error.clear();
        return false;
    }
    return setCompression(encoders.at(chosen).name);
}

bool MovieWriter::compressWithFirstEncoder()
{
    const QList<MovieEncoder> encoders = availableEncoders();
    if (encoders.isEmpty())
        return d->fail(QStringLiteral("No video encoder is available."));
    return setCompression(encoders.first().name);
}

bool MovieWriter::appendFrame(const QImage &image)
{
    if (d->stage == State::Stage::Track && !compressWithFirstEncoder())
        return false;
    if (d->stage != State::Stage::Encoding)
        return d->refuse(QStringLiteral("The movie cannot take frames now."));
    if (image.isNull())
        return d->fail(QStringLiteral("An empty picture cannot be a movie frame."));

    const QImage source = image.format() == QImage::Format_RGB32 ? image
                                                                 : image.convertToFormat(QImage::Format_RGB32);
    d->scaler = sws_getCachedContext(d->scaler, source.width(), source.height(), AV_PIX_FMT_RGB32, d->width,
                                     d->height, d->encoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d->scaler)
        return d->fail(QStringLiteral("Could not convert the picture for the video encoder."));
    int result = av_frame_make_writable(d->frame);
    if (result < 0)
        return d->fail(QStringLiteral("Out of memory for the movie: %1").arg(avError(result)));
    const uint8_t *planes[1] = {source.constBits()};
    const int strides[1] = {int(source.bytesPerLine())};
    if (sws_scale(d->scaler, planes, strides, 0, source.height(), d->frame->data, d->frame->linesize) <= 0)
        return d->fail(QStringLiteral("Could not convert the picture for the video encoder."));
    d->frame->pts = d->frames;
    if (!d->encode(d->frame))
        return false;
    ++d->frames;
    return true;
}

bool MovieWriter::finish()
{
    if (d->stage == State::Stage::Idle)
        return d->refuse(QStringLiteral("No movie is being written."));
    if (d->stage == State::Stage::Created)
        return d->fail(QStringLiteral("The movie has no video track."));
    if (d->stage == State::Stage::Track && !compressWithFirstEncoder())
        return false;
    if (!d->encode(nullptr))
        return false;
    int result = av_write_trailer(d->format);
    if (result < 0)
        return d->fail(QStringLiteral("Could not finish the movie: %1").arg(avError(result)));
    avio_flush(d->format->pb);
    if (d->format->pb->error < 0)
        return d->fail(QStringLiteral("Could not finish the movie: %1").arg(avError(d->format->pb->error)));
    result = avio_closep(&d->format->pb);
    if (result < 0)
        return d->fail(QStringLiteral("Could not close the movie file: %1").arg(avError(result)));
    d->release();

    std::error_code ec;
    std::filesystem::rename(fsPath(d->temporary), fsPath(d->target), ec);
    if (ec)
        return d->fail(QStringLiteral("Could not save the movie as \"%1\": %2")
                           .arg(QFileInfo(d->target).fileName(), QString::fromStdString(ec.message())));
    d->temporary.clear();
    d->stage = State::Stage::Idle;
    return true;
}

void MovieWriter::cancel()
{
    d->discard();
}

bool MovieWriter::isOpen() const
{
    return d->stage != State::Stage::Idle;
}

int MovieWriter::framesWritten() const
{
    return d->frames;
}

QString MovieWriter::path() const
{
    return d->target;
}

QString MovieWriter::errorString() const
{
    return d->error;
}
