/*
 * Opens a movie with libavformat and fills a MovieInfo from the last video stream it finds. Size,
 * frame rate, duration and codec come from that stream's parameters, and the packet count comes
 * from reading every packet in the file.
 */
#include "support/MovieReadBack.h"

#include <QByteArray>
#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

MovieInfo readBack(const QString &path)
{
    MovieInfo info;
    AVFormatContext *format = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // A file that cannot be opened returns the defaults: opened false and every figure zero.
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return info;
    info.opened = avformat_find_stream_info(format, nullptr) >= 0;
    int video = -1;
    // Every video stream is counted, but `video` is left on the last one, so the figures describe
    // that stream.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        ++info.videoStreams;
        video = int(i);
    }
    if (video >= 0) {
        AVStream *stream = format->streams[video];
        info.width = stream->codecpar->width;
        info.height = stream->codecpar->height;
        info.frameRate = av_q2d(stream->avg_frame_rate);
        // The duration is given in time-base units; for example, 250 units at a time base of 1/25
        // come to 10 seconds.
        info.seconds = stream->duration * av_q2d(stream->time_base);
        info.codec = stream->codecpar->codec_id;
        AVPacket *packet = av_packet_alloc();
        // Reads to the end of the file and counts only the packets of the chosen stream. Each
        // packet is unreferenced so that the one allocated packet can be reused.
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video)
                ++info.packets;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return info;
}
